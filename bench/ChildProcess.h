// SPDX-License-Identifier: MIT
#pragma once
// A child process of the benchmark whose standard input and output are pipes
// to us, read line by line.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

class Child {
public:
    // platform: the Qt platform the child is to use, or nullptr.
    Child(const std::vector<std::string>& arguments, const char* platform = nullptr)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (platform)
            ::setenv("QT_QPA_PLATFORM", platform, 1);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            std::perror(argv[0]);
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_input = toChild[1];
        m_output = ::fdopen(fromChild[0], "r");
    }

    ~Child()
    {
        closeInput();
        std::fclose(m_output);
        ::waitpid(m_pid, nullptr, 0);
    }

    // The child's next line, or "" at its end.
    std::string readLine()
    {
        char line[512];
        if (!std::fgets(line, sizeof line, m_output))
            return {};
        return line;
    }

    pid_t pid() const { return m_pid; }

    void closeInput()
    {
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::FILE* m_output = nullptr;
};
