// The shared set-up steps of ./test and ./run fail loudly: with stand-ins for the package and
// build tools on PATH that fail, radar_install and radar_build say what failed and return
// non-zero, and ./test counts a broken build as a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

class BuildScripts : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/radar-scripts-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        folder_ = folder;
        mkdir((folder_ + "/bin").c_str(), 0755);
        // The i386 architecture and the locale are there already.
        Tool("dpkg", "echo i386");
        Tool("locale", "echo zh_CN.utf8");
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    // A stand-in for a tool: a shell script that logs its arguments, then runs body.
    void Tool(const std::string& name, const std::string& body) {
        const std::string path = folder_ + "/bin/" + name;
        std::ofstream(path) << "#!/bin/bash\necho \"" << name << " $*\" >>'" << folder_ << "/calls'\n" << body << "\n";
        chmod(path.c_str(), 0755);
    }

    // Runs script under bash with the stand-ins first on PATH; gives its output (stdout and
    // stderr) and exit status.
    std::string Run(const std::string& script, int* status) {
        const std::string command = "cd '" RADAR_SOURCE_DIR "' && RADAR_BUILD='" + folder_ + "/build' PATH='" +
                                    folder_ + "/bin':\"$PATH\" bash -c '" + script + "' 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return out;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            out.append(buffer, n);
        const int raw = pclose(pipe);
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return out;
    }

    std::string Calls() {
        std::ifstream in(folder_ + "/calls");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string folder_;
};

TEST_F(BuildScripts, AFailedPackageInstallFailsTheInstall) {
    Tool("dpkg-query", "exit 1"); // nothing is installed
    Tool("apt-get", "[ \"$1\" = update ] && exit 0; exit 100");
    int status = -1;
    const std::string out = Run("source tools/env.sh; radar_install", &status);
    EXPECT_NE(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("FAILED: could not install the packages")) << out;
}

TEST_F(BuildScripts, AFailedUpdateFailsTheInstall) {
    Tool("dpkg-query", "exit 1");
    Tool("apt-get", "exit 100");
    int status = -1;
    const std::string out = Run("source tools/env.sh; radar_install", &status);
    EXPECT_NE(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("FAILED: apt-get update")) << out;
    EXPECT_EQ(std::string::npos, Calls().find("apt-get install")) << "nothing is installed after a failed update";
}

TEST_F(BuildScripts, ABrokenNativeBuildFailsTheBuildAfterTheWindowsBuildRan) {
    // Configuring works; building the native tree fails.
    Tool("cmake", "[ \"$1\" = --build ] && [[ \"$2\" == */native ]] && exit 2; exit 0");
    int status = -1;
    const std::string out = Run("source tools/env.sh; radar_build", &status);
    EXPECT_NE(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("FAILED: the native build failed")) << out;
    EXPECT_NE(std::string::npos, Calls().find("cmake --build " + folder_ + "/build/win")) << Calls();
}

TEST_F(BuildScripts, TestCountsBrokenBuildsAsFailures) {
    Tool("dpkg-query", "printf \"install ok installed\"");
    Tool("cmake", "[ \"$1\" = --build ] && exit 2; exit 0");
    int status = -1;
    const std::string out = Run("./test", &status);
    EXPECT_NE(0, status) << out;
    EXPECT_TRUE(out.ends_with("0 passed, 2 failed\n")) << out;
    EXPECT_EQ(std::string::npos, Calls().find("ctest")) << "no tests run from a broken build";
}

} // namespace
