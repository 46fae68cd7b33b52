/*
 * Runs other programs through posix_spawn and splits a command line into arguments by
 * Windows-style quoting. RunProgram takes the program as a path and blocks until the child ends;
 * StartDetached searches PATH and returns at once. Both share MakeArgv for the argument array and
 * WaitFor for collecting the child.
 */
#include "platform/process/zsysSpawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace zsys {

namespace {

// The pointers aim into the caller's strings, so program and args must outlive every use of the
// array.
std::vector<char*> MakeArgv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child killed by a signal gives -1, the same as a failed wait.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool inArg = false;
  bool quoted = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) out.push_back(std::move(cur));
      cur.clear();
      inArg = false;
      ++i;
      continue;
    }
    // Set by a quote too, so "" on its own yields an empty argument.
    inArg = true;
    if (c == '\\') {
      std::size_t count = 0;
      while (i < n && text[i] == '\\') {
        ++count;
        ++i;
      }
      // Backslashes are escapes only before a quote: three and a quote give one backslash and a
      // literal quote, while two before any other character stay two.
      if (i < n && text[i] == '"') {
        cur.append(count / 2, '\\');
        if (count % 2 == 1) {
          cur += '"';
          ++i;
        }
        // An even count leaves the quote to act on the next turn.
      } else {
        cur.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      // Inside quotes, a doubled quote stands for one quote and the quoting goes on.
      if (quoted && i + 1 < n && text[i + 1] == '"') {
        cur += '"';
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    cur += c;
    ++i;
  }
  if (inArg) out.push_back(std::move(cur));
  return out;
}

bool RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::string& workFolder, int* exitStatus) {
  if (program.empty()) return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (!workFolder.empty() && posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  std::vector<char*> argv = MakeArgv(program, args);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = WaitFor(pid);
  if (exitStatus != nullptr) *exitStatus = status;
  return true;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return false;
  std::vector<char*> argv = MakeArgv(program, args);
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Waiting in the background reaps the child, which would otherwise stay a zombie while this
  // process lives.
  std::thread([pid] { WaitFor(pid); }).detach();
  return true;
}

}  // namespace zsys
