/*
 * Checks the lock file that tells one running program from a second. Asking
 * previous_instance_running also takes the lock when it is free, and it stays held until
 * release(). The fixture points XDG_RUNTIME_DIR at a folder of its own, and a QLockFile on the
 * same path plays the other program.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace single = platform::single_instance;

class Single_Instance_Test : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_ = fs::temp_directory_path() / ("kestrova-lock-" + std::to_string(getpid()));
        fs::create_directories(runtime_);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // The value is copied because setenv may invalidate the pointer from getenv; nullopt
        // records that the variable was unset, so that TearDown can unset it again.
        old_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        // The lock outlives a single test, so it is dropped before and after each one.
        single::release();
    }
    void TearDown() override {
        single::release();
        if (old_) {
            setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        // UnwritableRuntimeFolderDoesNotStopTheProgram takes the write right away, and without it
        // the folder's entries cannot be removed.
        fs::permissions(runtime_, fs::perms::owner_all);
        fs::remove_all(runtime_);
    }

    QString lock_name() const { return QString::fromStdString(single::lock_path().string()); }

    fs::path runtime_;
    std::optional<std::string> old_;
};

TEST_F(Single_Instance_Test, FirstInstanceTakesTheLockAndKeepsIt) {
    EXPECT_EQ(single::lock_path(), runtime_ / "kestrova.lock");
    EXPECT_FALSE(single::previous_instance_running());
    EXPECT_TRUE(fs::exists(single::lock_path()));
    // Asking again in the same program does not find itself.
    EXPECT_FALSE(single::previous_instance_running());

    QLockFile second(lock_name());
    EXPECT_FALSE(second.tryLock(0));
}

TEST_F(Single_Instance_Test, LockHeldByALiveProgramIsAnotherInstance) {
    QLockFile other(lock_name());
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_TRUE(single::previous_instance_running());
    other.unlock();
    EXPECT_FALSE(single::previous_instance_running());
}

TEST_F(Single_Instance_Test, LockLeftByAProgramThatEndedIsBroken) {
    // A lock as the program writes it, then made to name a process that has ended.
    std::string content;
    {
        QLockFile model(lock_name());
        ASSERT_TRUE(model.tryLock(0));
        // The file is read while model holds the lock, because QLockFile removes it on unlocking.
        std::ifstream in(single::lock_path());
        std::stringstream all;
        all << in.rdbuf();
        content = all.str();
    }
    const pid_t ended = fork();
    // _exit ends the child at once, without running the parent's exit handlers or the remaining
    // tests.
    if (ended == 0) _exit(0);
    // Waiting reaps the child; until then its process id would still be in use.
    waitpid(ended, nullptr, 0);
    // Only the first line, the process id, is exchanged; everything from the first newline on
    // stays as QLockFile wrote it.
    content = std::to_string(ended) + content.substr(content.find('\n'));
    std::ofstream(single::lock_path()) << content;

    EXPECT_FALSE(single::previous_instance_running());
    QLockFile second(lock_name());
    EXPECT_FALSE(second.tryLock(0));
}

TEST_F(Single_Instance_Test, UnwritableRuntimeFolderDoesNotStopTheProgram) {
    fs::permissions(runtime_, fs::perms::owner_read | fs::perms::owner_exec);
    // A user such as root can write despite the permission bits, and the case cannot then be set
    // up.
    if (access(runtime_.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights over every folder";
    EXPECT_FALSE(single::previous_instance_running());
}

}  // namespace
