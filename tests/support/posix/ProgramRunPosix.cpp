/*
 * Runs a program with posix_spawn, sending its standard output and error to files or /dev/null,
 * and waits for it. RunInForkedChild forks this process and waits the same way. Both report the
 * exit status, or -1 when the child did not exit normally.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fendrel::test {

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, const ProgramOutputs& outputs) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, so `all` must outlive the spawn and keep its size.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::string output = outputs.output.empty() ? "/dev/null" : outputs.output;
    const std::string errors = outputs.errors.empty() ? "/dev/null" : outputs.errors;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Equal names share one open file through dup2, so the two streams do not overwrite each other
    // as two truncating opens would.
    if (errors == output)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // argv[0] is taken as a path; posix_spawn does not search PATH.
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> RunInForkedChild(const std::function<void()>& work, const std::function<void()>& meanwhile) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        work();
        ::_exit(0);
    }
    meanwhile();
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace fendrel::test
