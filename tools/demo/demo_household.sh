#!/usr/bin/env bash
# Fills a data directory with a small demo household through the command line (the README's
# screenshot is taken of it): two accounts, half a year of entries, a monthly bill.
# Usage: tools/demo/demo_household.sh DATA_DIR [QUORREL]
set -euo pipefail
data=$1
quorrel=${2:-build/debug/quorrel}
export QUORREL_NOW=${QUORREL_NOW:-2026-12-15T08:30:00+02:00}
op() { "$quorrel" --data-dir "$data" op "$@"; }
id_of() { python3 -c 'import json,sys; print(json.load(sys.stdin)[sys.argv[1]]["id"])' "$1"; }

op settings '{"homeCurrency":"USD","setupComplete":true,"themeChosen":true,"nickname":"Sam"}' >/dev/null
checking=$(op accounts '{"op":"create","name":"Everyday Checking","kind":"bank","openingBalance":2450,"currency":"USD"}' | id_of account)
card=$(op accounts '{"op":"create","name":"Rewards Card","kind":"card","openingBalance":320.5,"currency":"USD"}' | id_of account)
python3 - "$checking" "$card" <<'PY' | op transactions - >/dev/null
import json, random, sys
checking, card = sys.argv[1], sys.argv[2]
random.seed(4)
payees = [("Green Grocer", "groceries"), ("Corner Café", "dining"), ("City Utilities", "utilities"),
          ("Metro Transit", "transport"), ("Bookshop & Co.", "education"), ("Pharmacy Plus", "health")]
drafts = []
for month in range(7, 13):
    drafts.append({"type": "income", "method": "card", "date": f"2026-{month:02d}-01", "amount": "3200",
                   "category": "salary", "payee": "Employer Inc.", "accountId": checking})
    for day in range(2, 28, 3):
        if month == 12 and day > 15:
            break
        payee, category = random.choice(payees)
        drafts.append({"type": "payment", "method": "card", "date": f"2026-{month:02d}-{day:02d}",
                       "amount": f"{random.uniform(4, 120):.2f}", "category": category, "payee": payee,
                       "accountId": random.choice([checking, card])})
print(json.dumps({"op": "createBatch", "drafts": drafts}))
PY
op bills "{\"op\":\"create\",\"name\":\"Rent\",\"amount\":1450,\"frequency\":\"monthly\",\"startDate\":\"2026-01-17\",\"category\":\"rent\",\"accountId\":\"$checking\"}" >/dev/null
