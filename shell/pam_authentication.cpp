// The PAM conversation and the mapping of its results to outcome words.
#include "shell/pam_authentication.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <strings.h>
#include <unistd.h>

namespace quorrel::shell {

namespace {

// State shared with converse through PAM's data pointer. It lives on the stack of
// authenticateWithPam, which ends the PAM handle before returning.
struct Conversation {
  std::string_view reason;
  PasswordPrompt& prompt;
  bool cancelled = false;
};

// Works on a half-filled array, because slots not yet answered are null. explicit_bzero is used
// since the compiler may drop an ordinary clearing just before free.
void wipeAndFree(pam_response* responses, int count) {
  for (int at = 0; at < count; ++at) {
    if (responses[at].resp == nullptr) continue;
    explicit_bzero(responses[at].resp, std::strlen(responses[at].resp));
    std::free(responses[at].resp);
  }
  std::free(responses);
}

// A copy in memory that PAM will wipe and free.
char* pamCopy(const security::SecretBytes& answer) {
  auto* copy = static_cast<char*>(std::malloc(answer.size() + 1));
  if (copy == nullptr) return nullptr;
  // An empty answer may have a null data pointer, which memcpy must not be given; the result is
  // then just the terminator.
  if (!answer.empty()) std::memcpy(copy, answer.data(), answer.size());
  copy[answer.size()] = '\0';
  return copy;
}

// PAM calls this with a batch of messages and expects one reply slot for each, at the same index.
// The replies are handed over only when the whole batch succeeds; on failure they are wiped here
// and `responses` is left untouched.
int converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  auto& conversation = *static_cast<Conversation*>(data);
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  // Zeroed memory leaves the slots of information messages null, and lets wipeAndFree run at any
  // point of the loop.
  auto* replies = static_cast<pam_response*>(std::calloc(count, sizeof(pam_response)));
  if (replies == nullptr) return PAM_BUF_ERR;
  for (int at = 0; at < count; ++at) {
    const pam_message& message = *messages[at];
    switch (message.msg_style) {
    case PAM_PROMPT_ECHO_OFF:
    case PAM_PROMPT_ECHO_ON: {
      const Echo echo = message.msg_style == PAM_PROMPT_ECHO_ON ? Echo::Shown : Echo::Hidden;
      std::optional<security::SecretBytes> answer;
      try {
        answer =
            conversation.prompt.ask({conversation.reason, message.msg ? message.msg : "", echo});
      } catch (const std::exception&) {
        // The exception stops here because it must not unwind through PAM's C code.
        wipeAndFree(replies, count);
        return PAM_CONV_ERR;
      }
      if (!answer) {
        // PAM_CONV_ERR is also what a failing prompt returns, so this flag is what lets
        // authenticateWithPam tell a cancellation apart.
        conversation.cancelled = true;
        wipeAndFree(replies, count);
        return PAM_CONV_ERR;
      }
      replies[at].resp = pamCopy(*answer);
      if (replies[at].resp == nullptr) {
        wipeAndFree(replies, count);
        return PAM_BUF_ERR;
      }
      break;
    }
    case PAM_ERROR_MSG:
    case PAM_TEXT_INFO:
      // Messages such as "Authentication failure" add nothing to the outcome the client shows.
      break;
    default:
      wipeAndFree(replies, count);
      return PAM_CONV_ERR;
    }
  }
  *responses = replies;
  return PAM_SUCCESS;
}

} // namespace

PamService installedPamService() {
  return {"quorrel", {"/etc/pam.d", "/usr/lib/pam.d"}};
}

bool isInstalled(const PamService& service) {
  for (const std::filesystem::path& directory : service.configurationDirectories) {
    std::error_code ignored;
    // The error_code overload makes a directory that cannot be examined count as having no service
    // file, where the other overload would throw.
    if (std::filesystem::is_regular_file(directory / service.name, ignored)) return true;
  }
  return false;
}

std::string currentUserName() {
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, and 16384 bytes are used then.
  std::string buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  // An unknown user is not an error for getpwuid_r: it returns 0 and leaves `found` null, so both
  // are checked. The name points into `buffer` and is copied out by the return below.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return {};
  return found->pw_name;
}

DeviceAuthOutcome authenticateWithPam(const PamService& service, const std::string& user,
                                      std::string_view reason, PasswordPrompt& prompt) {
  if (!isInstalled(service) || user.empty()) return DeviceAuthOutcome::Unavailable;
  Conversation conversation{reason, prompt};
  const pam_conv conv{converse, &conversation};
  pam_handle_t* handle = nullptr;
  if (pam_start(service.name.c_str(), user.c_str(), &conv, &handle) != PAM_SUCCESS)
    return DeviceAuthOutcome::Unavailable;
  // An empty password never proves the owner, whatever the account allows.
  const int result = pam_authenticate(handle, PAM_DISALLOW_NULL_AUTHTOK);
  pam_end(handle, result);
  // Checked before the result, so a cancelled prompt is reported as such whatever code PAM made of
  // the conversation error.
  if (conversation.cancelled) return DeviceAuthOutcome::Cancelled;
  if (result == PAM_SUCCESS) return DeviceAuthOutcome::Passed;
  if (result == PAM_AUTHINFO_UNAVAIL) return DeviceAuthOutcome::Unavailable;
  return DeviceAuthOutcome::Failed;
}

} // namespace quorrel::shell
