// The working document: loads, saves and changes, stored record by record.
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/migrate.h"
#include "client/core/storage/document_store.h"
#include "storage_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <random>
#include <stdexcept>
#include <thread>

namespace quorrel::storage {
namespace {

using Change = std::function<void(json::Document&, TouchedRecords&)>;

json::Document parsed(const std::string& text) {
  return json::parse(text);
}

std::string migratedText(const std::string& text) {
  json::Document document = json::parse(text);
  migrate(document, document.GetAllocator());
  return json::stringify(document);
}

json::Value transaction(int number, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  json::setMember(record, "id", "t" + std::to_string(number), allocator);
  json::setMember(record, "type", "payment", allocator);
  json::setMember(record, "amount", number + 0.5, allocator);
  return record;
}

// A migrated household with `count` transactions t0, t1, …
json::Document household(int count) {
  json::Document document = DEFAULT_DB();
  migrate(document, document.GetAllocator());
  json::Value& transactions = document["transactions"];
  for (int number = 0; number < count; ++number)
    transactions.PushBack(transaction(number, document.GetAllocator()), document.GetAllocator());
  return document;
}

class DocumentStoreTest : public testing::StorageTest {};

TEST_F(DocumentStoreTest, FirstLoadStoresTheEmptyDocumentAndReturnsItMigrated) {
  DeviceStorage storage(dataDirectory());
  const std::string first = json::stringify(storage.documents().loadDB());
  EXPECT_EQ(first, migratedText(json::stringify(DEFAULT_DB())));
  // The empty document is stored as it is; the cash account migration adds stays in memory.
  EXPECT_EQ(storedText(), json::stringify(DEFAULT_DB()));
  DeviceStorage again(dataDirectory());
  EXPECT_EQ(json::stringify(again.documents().loadDB()), first);
}

TEST_F(DocumentStoreTest, AnOlderDocumentLoadsMigratedAndStaysStoredAsItWasUntilTheNextWrite) {
  const std::string old =
      R"({"version":1,"transactions":[{"id":"a","group":" Food "}],"settings":{"groupBuckets":{}}})";
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(parsed(old));
  const json::Document loaded = storage.documents().loadDB();
  EXPECT_EQ(json::stringify(loaded), migratedText(old));
  EXPECT_EQ(storedText(), old);
  // The next write, even one that marks nothing, stores the migrated form whole.
  storage.documents().mutateDB([](json::Document&, TouchedRecords&) {});
  EXPECT_EQ(storedText(), migratedText(old));
}

TEST_F(DocumentStoreTest, DocumentsRoundTripExactly) {
  const std::string documents[] = {
      // member order, unknown members and nested unknowns
      R"({"settings":{"x":1},"zeta":[1,2],"version":3,"transactions":[{"id":"a","more":{"deep":[null,true]}}]})",
      // records without a usable identity, and repeated identities
      R"({"transactions":[{"id":"a"},{"id":"a","n":2},{"note":"no id"},7,null,{"id":""},{"id":5},[]]})",
      // identities of snapshots, price points and removed imports, repeated too
      R"({"priceHistory":[{"ticker":"A","date":"2024-01-01","price":1},{"ticker":"A","date":"2024-01-01","price":2},{"ticker":"A\",\"B","date":"x"}],)"
      R"("snapshots":[{"date":"2024-01-01"},{"date":"2024-01-01"}],"plaidRemovedImports":[{"importKey":"k"}]})",
      // list members that are not lists, and empty lists
      R"({"transactions":"oops","holdings":{"id":"x"},"events":null,"scenarios":[]})",
      // text and numbers as JSON.stringify writes them
      R"({"note":"\u2028 \"quoted\" \ud800 é \u0001","numbers":[1e21,0.1,-0,1.5e-7,123456789012345680000]})",
      R"({})",
      R"({"":{"":""}})",
  };
  for (const std::string& text : documents) {
    SCOPED_TRACE(text);
    std::filesystem::remove_all(dataDirectory());
    {
      DeviceStorage storage(dataDirectory());
      storage.documents().saveDB(parsed(text));
    }
    EXPECT_EQ(storedText(), json::stringify(parsed(text)));
    DeviceStorage reopened(dataDirectory());
    EXPECT_EQ(json::stringify(reopened.documents().loadDB()), migratedText(text));
  }
}

struct WriteCase {
  const char* name;
  Change change;
  std::size_t written;
  std::size_t deleted;
};

TEST_F(DocumentStoreTest, AnOperationWritesOnlyTheRowsItChanged) {
  const auto edit = [](int number) {
    return [number](json::Document& document, TouchedRecords& touched) {
      json::Value& record = document["transactions"][number];
      json::setMember(record, "note", "edited", document.GetAllocator());
      touched.record("transactions", record);
    };
  };
  const std::vector<WriteCase> cases = {
      {"edit one record", edit(57), 1, 0},
      {"append one",
       [](json::Document& document, TouchedRecords& touched) {
         document["transactions"].PushBack(transaction(1000, document.GetAllocator()),
                                           document.GetAllocator());
         touched.recordWithIdentity("transactions", "t1000");
       },
       1, 0},
      {"insert one at the front",
       [](json::Document& document, TouchedRecords& touched) {
         json::Value& list = document["transactions"];
         list.PushBack(transaction(1000, document.GetAllocator()), document.GetAllocator());
         std::rotate(list.Begin(), list.End() - 1, list.End());
         touched.recordWithIdentity("transactions", "t1000");
       },
       1, 0},
      {"remove one from the middle",
       [](json::Document& document, TouchedRecords& touched) {
         json::Value& list = document["transactions"];
         touched.record("transactions", list[100]);
         list.Erase(list.Begin() + 100);
       },
       0, 1},
      {"move the last to the front",
       [](json::Document& document, TouchedRecords& touched) {
         json::Value& list = document["transactions"];
         touched.record("transactions", list[199]);
         std::rotate(list.Begin(), list.End() - 1, list.End());
       },
       1, 1},
      {"mark a record without changing it",
       [](json::Document& document, TouchedRecords& touched) {
         touched.record("transactions", document["transactions"][3]);
       },
       0, 0},
      {"change the settings",
       [](json::Document& document, TouchedRecords& touched) {
         json::setMember(document["settings"], "locale", "de-DE", document.GetAllocator());
         touched.member("settings");
       },
       1, 0},
      {"add a top-level member",
       [](json::Document& document, TouchedRecords& touched) {
         json::setMember(document, "userState", json::Value(rapidjson::kObjectType),
                         document.GetAllocator());
         touched.member("userState");
       },
       1, 0},
      {"remove the first top-level member, moving the others up",
       [](json::Document& document, TouchedRecords& touched) {
         json::removeMember(document, "version");
         touched.member("version");
       },
       10, 1},
      {"append without marking: a list whose length changed is compared whole",
       [](json::Document& document, TouchedRecords&) {
         document["transactions"].PushBack(transaction(1000, document.GetAllocator()),
                                           document.GetAllocator());
       },
       1, 0},
  };
  for (const WriteCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::filesystem::remove_all(dataDirectory());
    DeviceStorage storage(dataDirectory());
    json::Document expected = household(200);
    storage.documents().saveDB(expected);
    storage.documents().mutateDB(test.change);
    EXPECT_EQ(storage.documents().lastWrite().rowsWritten, test.written);
    EXPECT_EQ(storage.documents().lastWrite().rowsDeleted, test.deleted);
    TouchedRecords ignored;
    test.change(expected, ignored);
    EXPECT_EQ(storedText(), json::stringify(expected));
    EXPECT_EQ(json::stringify(storage.documents().loadDB()), json::stringify(expected));
  }
}

TEST_F(DocumentStoreTest, SaveWritesOnlyTheDifferences) {
  DeviceStorage storage(dataDirectory());
  json::Document document = household(300);
  storage.documents().saveDB(document);
  // Eleven member rows, the cash account and the transactions.
  EXPECT_EQ(storage.documents().lastWrite().rowsWritten, 11 + 1 + 300u);
  json::setMember(document["transactions"][120], "amount", 7.0, document.GetAllocator());
  json::setMember(document["settings"], "locale", "fr-FR", document.GetAllocator());
  storage.documents().saveDB(document);
  EXPECT_EQ(storage.documents().lastWrite().rowsWritten, 2u);
  EXPECT_EQ(storedText(), json::stringify(document));
}

// Random edits, insertions, removals, moves, repeated and missing identities: after each change
// the rows hold exactly the changed document, though only the marked records were compared.
TEST_F(DocumentStoreTest, RandomChangesAreStoredExactly) {
  DeviceStorage storage(dataDirectory());
  json::Document expected = household(40);
  storage.documents().saveDB(expected);
  std::mt19937 random(20261215);
  int next = 1000;
  for (int step = 0; step < 400; ++step) {
    const unsigned action = random() % 7;
    const unsigned seed = random();
    const int made = next++;
    const Change change = [&, action, seed, made](json::Document& document,
                                                  TouchedRecords& touched) {
      auto& allocator = document.GetAllocator();
      json::Value& list = document["transactions"];
      const json::SizeType size = list.Size();
      const json::SizeType at = size ? seed % size : 0;
      switch (action) {
      case 0: // edit
        if (!size) break;
        touched.record("transactions", list[at]);
        json::setMember(list[at], "amount", static_cast<double>(seed % 97), allocator);
        break;
      case 1: { // insert anywhere, sometimes reusing an identity or having none
        json::Value record = transaction(seed % 3 == 0 && size ? seed % 40 : made, allocator);
        if (seed % 5 == 0) json::removeMember(record, "id");
        touched.record("transactions", record);
        list.PushBack(record, allocator);
        std::rotate(list.Begin() + at, list.End() - 1, list.End());
        break;
      }
      case 2: // remove
        if (!size) break;
        touched.record("transactions", list[at]);
        list.Erase(list.Begin() + at);
        break;
      case 3: // move one record elsewhere
        if (size < 2) break;
        touched.record("transactions", list[at]);
        std::rotate(list.Begin() + std::min<json::SizeType>(at, seed % size),
                    list.Begin() + std::max<json::SizeType>(at, seed % size),
                    list.Begin() + std::max<json::SizeType>(at, seed % size) + 1);
        break;
      case 6: // give a record another identity where it stands
        if (!size) break;
        touched.record("transactions", list[at]);
        json::setMember(list[at], "id", "t" + std::to_string(made), allocator);
        touched.record("transactions", list[at]);
        break;
      case 4: // edit a record without an identity: its whole list is marked
        touched.member("transactions");
        for (json::Value& record : list.GetArray())
          if (!json::member(record, "id")) {
            json::setMember(record, "note", std::to_string(seed), allocator);
            break;
          }
        break;
      default: // reverse a stretch
        touched.member("transactions");
        std::reverse(list.Begin() + at / 2, list.Begin() + at);
      }
    };
    // Sometimes a reader holds the document, so the change works on a copy; else it works on
    // the store's own, with the household's live hold on it.
    std::shared_ptr<const json::Document> held =
        seed % 3 == 0 ? storage.documents().loadShared() : storage.documents().loadLive();
    storage.documents().mutateDB(change);
    TouchedRecords ignored;
    change(expected, ignored);
    ASSERT_EQ(storedText(), json::stringify(expected)) << "step " << step;
    ASSERT_EQ(json::stringify(*storage.documents().loadShared()), json::stringify(expected))
        << "step " << step;
  }
  DeviceStorage reopened(dataDirectory());
  EXPECT_EQ(json::stringify(reopened.documents().loadDB()), json::stringify(expected));
}

TEST_F(DocumentStoreTest, ARecordGivenAnotherIdentityIsFoundByItAfterwards) {
  DeviceStorage storage(dataDirectory());
  json::Document expected = household(5);
  storage.documents().saveDB(expected);
  const Change changes[] = {
      [](json::Document& document, TouchedRecords& touched) {
        json::Value& record = document["transactions"][2];
        touched.record("transactions", record);
        json::setMember(record, "id", "renamed", document.GetAllocator());
        touched.record("transactions", record);
      },
      [](json::Document& document, TouchedRecords& touched) {
        json::Value& record = document["transactions"][2];
        json::setMember(record, "note", "found", document.GetAllocator());
        touched.recordWithIdentity("transactions", "renamed");
      },
  };
  for (const Change& change : changes) {
    storage.documents().mutateDB(change);
    TouchedRecords ignored;
    change(expected, ignored);
    EXPECT_EQ(storedText(), json::stringify(expected));
  }
}

TEST_F(DocumentStoreTest, InsertionsIntoOneGapKeepTheirOrderWhenTheGapRunsOut) {
  DeviceStorage storage(dataDirectory());
  json::Document expected = household(3);
  storage.documents().saveDB(expected);
  std::size_t mostWritten = 0;
  for (int number = 100; number < 180; ++number) {
    const Change insertSecond = [number](json::Document& document, TouchedRecords& touched) {
      json::Value& list = document["transactions"];
      list.PushBack(transaction(number, document.GetAllocator()), document.GetAllocator());
      std::rotate(list.Begin() + 2, list.End() - 1, list.End());
      touched.recordWithIdentity("transactions", "t" + std::to_string(number));
    };
    storage.documents().mutateDB(insertSecond);
    mostWritten = std::max(mostWritten, storage.documents().lastWrite().rowsWritten);
    TouchedRecords ignored;
    insertSecond(expected, ignored);
  }
  EXPECT_EQ(storedText(), json::stringify(expected));
  EXPECT_GT(mostWritten, 1u); // the list was laid out afresh at least once
}

TEST_F(DocumentStoreTest, MutateReturnsTheChangesResultOnceStored) {
  DeviceStorage storage(dataDirectory());
  const std::string id =
      storage.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
        document["transactions"].PushBack(transaction(1, document.GetAllocator()),
                                          document.GetAllocator());
        touched.recordWithIdentity("transactions", "t1");
        return std::string("t1");
      });
  EXPECT_EQ(id, "t1");
  EXPECT_NE(storedText().find(R"("id":"t1")"), std::string::npos);
}

TEST_F(DocumentStoreTest, AChangeThatThrowsStoresNothingAndDoesNotStopTheNextWrite) {
  DeviceStorage storage(dataDirectory());
  json::Document expected = household(20);
  storage.documents().saveDB(expected);
  const std::string before = storedText();
  EXPECT_THROW(storage.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
    json::setMember(document["transactions"][0], "note", "half done", document.GetAllocator());
    touched.record("transactions", document["transactions"][0]);
    throw std::runtime_error("Transaction not found.");
  }),
               std::runtime_error);
  EXPECT_EQ(storedText(), before);
  EXPECT_EQ(json::stringify(storage.documents().loadDB()), json::stringify(expected));

  const Change edit = [](json::Document& document, TouchedRecords& touched) {
    json::setMember(document["transactions"][5], "note", "next", document.GetAllocator());
    touched.record("transactions", document["transactions"][5]);
  };
  storage.documents().mutateDB(edit);
  TouchedRecords ignored;
  edit(expected, ignored);
  EXPECT_EQ(storedText(), json::stringify(expected));
}

TEST_F(DocumentStoreTest, AHeldDocumentNeverChangesAndAChangeOtherwiseCostsNoCopy) {
  DeviceStorage storage(dataDirectory());
  json::Document expected = household(3);
  storage.documents().saveDB(expected);
  const json::Document* received = nullptr;
  const Change edit = [&](json::Document& document, TouchedRecords& touched) {
    received = &document;
    json::Value& record = document["transactions"][1];
    json::setMember(record, "note", "edited", document.GetAllocator());
    touched.record("transactions", record);
  };

  std::shared_ptr<const json::Document> held = storage.documents().loadShared();
  const std::string before = json::stringify(*held);
  storage.documents().mutateDB(edit);
  EXPECT_NE(received, held.get()) << "a held document is changed on a copy";
  EXPECT_EQ(json::stringify(*held), before);
  held.reset();

  // The household's hold lets the change work on the store's own document, and the changed
  // document is then another object, so the household knows to fill again.
  const std::shared_ptr<const json::Document> live = storage.documents().loadLive();
  const std::uint64_t revision = storage.documents().revision();
  storage.documents().mutateDB(edit);
  EXPECT_EQ(received, live.get());
  EXPECT_GT(storage.documents().revision(), revision);
  const std::shared_ptr<const json::Document> now = storage.documents().loadShared();
  EXPECT_NE(now.get(), live.get());
  TouchedRecords ignored;
  edit(expected, ignored);
  EXPECT_EQ(json::stringify(*now), json::stringify(expected));
  EXPECT_EQ(storedText(), json::stringify(expected));
}

// Whatever a failing change altered and marked is put back, in the very object the household
// holds, and the store's memory of its rows stays true for the next write.
TEST_F(DocumentStoreTest, AFailedChangeLeavesTheDocumentInMemoryAsItWas) {
  DeviceStorage storage(dataDirectory());
  json::Document expected = household(6);
  storage.documents().saveDB(expected);
  const std::string stored = storedText();
  const struct {
    const char* name;
    Change change;
  } cases[] = {
      {"an edited record",
       [](json::Document& document, TouchedRecords& touched) {
         touched.record("transactions", document["transactions"][2]);
         json::setMember(document["transactions"][2], "note", "half", document.GetAllocator());
       }},
      {"an added record",
       [](json::Document& document, TouchedRecords& touched) {
         document["transactions"].PushBack(transaction(99, document.GetAllocator()),
                                           document.GetAllocator());
         touched.recordWithIdentity("transactions", "t99");
       }},
      {"a removed record",
       [](json::Document& document, TouchedRecords& touched) {
         json::Value& list = document["transactions"];
         touched.record("transactions", list[3]);
         list.Erase(list.Begin() + 3);
       }},
      {"moved records",
       [](json::Document& document, TouchedRecords& touched) {
         json::Value& list = document["transactions"];
         touched.record("transactions", list[0]);
         std::rotate(list.Begin(), list.Begin() + 1, list.End());
       }},
      {"changed settings",
       [](json::Document& document, TouchedRecords& touched) {
         touched.member("settings");
         json::setMember(document["settings"], "locale", "de-DE", document.GetAllocator());
       }},
      {"an emptied list",
       [](json::Document& document, TouchedRecords& touched) {
         touched.member("transactions");
         document["transactions"].Clear();
       }},
      {"a new member",
       [](json::Document& document, TouchedRecords& touched) {
         touched.member("extra");
         json::setMember(document, "extra", 1.0, document.GetAllocator());
       }},
      {"a removed member",
       [](json::Document& document, TouchedRecords& touched) {
         touched.member("bills");
         json::removeMember(document, "bills");
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::shared_ptr<const json::Document> live = storage.documents().loadLive();
    EXPECT_THROW(
        storage.documents().mutateDB([&](json::Document& document, TouchedRecords& touched) {
          test.change(document, touched);
          throw std::runtime_error("refused half-way");
        }),
        std::runtime_error);
    EXPECT_EQ(json::stringify(*live), json::stringify(expected));
    EXPECT_EQ(json::stringify(*storage.documents().loadShared()), json::stringify(expected));
    EXPECT_EQ(storedText(), stored);
  }
  const Change edit = [](json::Document& document, TouchedRecords& touched) {
    json::setMember(document["transactions"][4], "note", "after", document.GetAllocator());
    touched.record("transactions", document["transactions"][4]);
  };
  storage.documents().mutateDB(edit);
  EXPECT_EQ(storage.documents().lastWrite().rowsWritten, 1u);
  TouchedRecords ignored;
  edit(expected, ignored);
  EXPECT_EQ(storedText(), json::stringify(expected));
}

TEST_F(DocumentStoreTest, AStorageFailureHalfwayThroughAWriteStoresNothing) {
  DeviceStorage storage(dataDirectory());
  json::Document expected = household(20);
  storage.documents().saveDB(expected);
  const std::string before = storedText();
  // The disk "fails" on the third row of the write, after two rows went in.
  runSql("CREATE TRIGGER failing BEFORE INSERT ON document_records WHEN NEW.value LIKE '%boom%' "
         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  EXPECT_THROW(storage.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
    json::Value& list = document["transactions"];
    for (int index : {1, 2, 3}) {
      json::setMember(list[index], "note", index == 3 ? "boom" : "fine", document.GetAllocator());
      touched.record("transactions", list[index]);
    }
    json::setMember(document["settings"], "locale", "de-DE", document.GetAllocator());
    touched.member("settings");
  }),
               StorageError);
  EXPECT_EQ(storedText(), before);
  EXPECT_EQ(json::stringify(storage.documents().loadDB()), json::stringify(expected));

  // The store's memory of its rows did not take in the failed write either.
  runSql("DROP TRIGGER failing");
  const Change edit = [](json::Document& document, TouchedRecords& touched) {
    json::setMember(document["transactions"][9], "note", "after", document.GetAllocator());
    touched.record("transactions", document["transactions"][9]);
  };
  storage.documents().mutateDB(edit);
  EXPECT_EQ(storage.documents().lastWrite().rowsWritten, 1u);
  TouchedRecords ignored;
  edit(expected, ignored);
  EXPECT_EQ(storedText(), json::stringify(expected));
}

TEST_F(DocumentStoreTest, WritesFromSeveralThreadsAreAllStored) {
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(household(0));
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread)
    threads.emplace_back([&, thread] {
      for (int step = 0; step < 25; ++step)
        storage.documents().mutateDB([&](json::Document& document, TouchedRecords& touched) {
          const int number = thread * 100 + step;
          document["transactions"].PushBack(transaction(number, document.GetAllocator()),
                                            document.GetAllocator());
          touched.recordWithIdentity("transactions", "t" + std::to_string(number));
        });
    });
  for (std::thread& thread : threads)
    thread.join();
  DeviceStorage reopened(dataDirectory());
  EXPECT_EQ(reopened.documents().loadDB()["transactions"].Size(), 100u);
}

TEST_F(DocumentStoreTest, ALaterWriteWaitsForTheOneRunning) {
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(household(0));
  std::latch changeStarted(1);
  std::latch release(1);
  std::thread first([&] {
    storage.documents().mutateDB([&](json::Document& document, TouchedRecords& touched) {
      changeStarted.count_down();
      release.wait();
      document["transactions"].PushBack(transaction(1, document.GetAllocator()),
                                        document.GetAllocator());
      touched.recordWithIdentity("transactions", "t1");
    });
  });
  changeStarted.wait();
  std::thread second([&] {
    storage.documents().mutateDB([&](json::Document& document, TouchedRecords& touched) {
      // It sees the first write: its turn came after that one was stored.
      EXPECT_EQ(document["transactions"].Size(), 1u);
      document["transactions"].PushBack(transaction(2, document.GetAllocator()),
                                        document.GetAllocator());
      touched.recordWithIdentity("transactions", "t2");
    });
  });
  release.count_down();
  first.join();
  second.join();
  EXPECT_EQ(storage.documents().loadDB()["transactions"].Size(), 2u);
}

TEST_F(DocumentStoreTest, WritingTheDocumentFromInsideAChangeIsRefused) {
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(household(1));
  const std::string before = storedText();
  EXPECT_THROW(storage.documents().mutateDB([&](json::Document&, TouchedRecords&) {
    storage.documents().saveDB(household(5));
  }),
               std::logic_error);
  EXPECT_EQ(storedText(), before);
}

TEST_F(DocumentStoreTest, ChangesByAnotherProgramAreSeenAndNeverWrittenOver) {
  DeviceStorage app(dataDirectory());
  app.documents().saveDB(household(2));
  ASSERT_EQ(app.documents().loadDB()["transactions"].Size(), 2u);

  DeviceStorage commandLine(dataDirectory());
  commandLine.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
    document["transactions"].PushBack(transaction(10, document.GetAllocator()),
                                      document.GetAllocator());
    touched.recordWithIdentity("transactions", "t10");
  });

  EXPECT_EQ(app.documents().loadDB()["transactions"].Size(), 3u);
  app.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
    EXPECT_EQ(document["transactions"].Size(), 3u);
    document["transactions"].PushBack(transaction(11, document.GetAllocator()),
                                      document.GetAllocator());
    touched.recordWithIdentity("transactions", "t11");
  });
  EXPECT_EQ(commandLine.documents().loadDB()["transactions"].Size(), 4u);
}

TEST_F(DocumentStoreTest, ADatabaseLockedByAnotherProgramFailsClearlyAndStoresNothing) {
  {
    DeviceStorage storage(dataDirectory());
    storage.documents().saveDB(household(1));
  }
  const std::string before = storedText();
  SqliteConnection other(databaseFile());
  other.execute("BEGIN IMMEDIATE");
  DeviceStorage storage(dataDirectory(), {std::chrono::milliseconds(50)});
  try {
    storage.documents().saveDB(household(3));
    ADD_FAILURE() << "the write went through a lock";
  } catch (const StorageError& error) {
    EXPECT_TRUE(error.isBusy());
    EXPECT_NE(std::string(error.what()).find("locked by another program"), std::string::npos);
  }
  other.execute("ROLLBACK");
  EXPECT_EQ(storedText(), before);
  storage.documents().saveDB(household(3));
  EXPECT_EQ(storedText(), json::stringify(household(3)));
}

TEST_F(DocumentStoreTest, ALockReleasedWithinTheBusyTimeoutIsWaitedFor) {
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(household(1));
  SqliteConnection other(databaseFile());
  other.execute("BEGIN IMMEDIATE");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.execute("COMMIT");
  });
  storage.documents().saveDB(household(2));
  release.join();
  EXPECT_EQ(storedText(), json::stringify(household(2)));
}

TEST_F(DocumentStoreTest, AWriteUndoneWithTheTransactionAroundItIsForgotten) {
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(household(1));
  EXPECT_THROW(storage.transaction([&] {
    storage.documents().saveDB(household(4));
    EXPECT_EQ(storage.documents().loadDB()["transactions"].Size(), 4u);
    throw std::runtime_error("later step failed");
  }),
               std::runtime_error);
  EXPECT_EQ(storage.documents().loadDB()["transactions"].Size(), 1u);
  EXPECT_EQ(storedText(), json::stringify(household(1)));
}

TEST_F(DocumentStoreTest, DamagedRowsFailToOpenRatherThanLoadingAsSomethingElse) {
  for (const char* damage :
       {R"(UPDATE document_records SET value = '{"id":"t0"},{"id":"smuggled"}' WHERE position = 0)",
        R"(UPDATE document_members SET value = '1,"smuggled":2' WHERE name = 'version')",
        R"(UPDATE document_records SET value = '{"id":' WHERE position = 0)"}) {
    SCOPED_TRACE(damage);
    std::filesystem::remove_all(dataDirectory());
    {
      DeviceStorage storage(dataDirectory());
      storage.documents().saveDB(household(2));
    }
    runSql(damage);
    try {
      DeviceStorage storage(dataDirectory());
      ADD_FAILURE() << "a damaged row was opened";
    } catch (const StorageError& error) {
      EXPECT_TRUE(error.isDamaged()) << error.what();
    }
  }
}

TEST_F(DocumentStoreTest, RowsDamagedByAnotherProgramFailTheNextLoad) {
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(household(2));
  runSql(R"(UPDATE document_records SET value = '{"id":' WHERE position = 0)");
  try {
    storage.documents().loadDB();
    ADD_FAILURE() << "a damaged row was loaded";
  } catch (const StorageError& error) {
    EXPECT_TRUE(error.isDamaged()) << error.what();
  }
}

TEST_F(DocumentStoreTest, OpeningIsIdempotentAndANewerStorageSchemaIsRefused) {
  { DeviceStorage storage(dataDirectory()); }
  { DeviceStorage storage(dataDirectory()); }
  SqliteConnection other(databaseFile());
  EXPECT_EQ(other.queryText("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(other.queryInteger("PRAGMA user_version"), kStorageSchemaVersion);
  other.execute("PRAGMA user_version = 2");
  EXPECT_THROW(DeviceStorage storage(dataDirectory()), StorageError);
}

} // namespace
} // namespace quorrel::storage
