// Making a data key from the system's secure generator.
#include "client/security/data_key.h"

#include "client/core/random.h"

namespace quorrel::security {

GeneratedDek generateDek() {
  GeneratedDek made{SecretBytes(kDataKeySize), {}};
  randomSource().fill(made.dataKey.span());
  randomSource().fill(made.keyId);
  return made;
}

} // namespace quorrel::security
