// What the Linux program takes from its environment for scripts: the
// locale's character set for the two Chinese texts, LUA_PATH and LUA_CPATH
// for module search, and its own folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include "caldrin_runner.h"
#include "common/build_info.h"
#include "files.h"
#include "run_program.h"
#include "script_session.h"
#include "temp_dir.h"

namespace {

// The script-error prefix expected in a UTF-8 locale; kErrorGbk below is the form expected in
// other locales.
const std::string kErrorUtf8 = u8"执行脚本出错：";
const std::string kErrorGbk = "\xD6\xB4\xD0\xD0\xBD\xC5\xB1\xBE\xB3\xF6\xB4\xED\xA3\xBA";

// Runs one script with no dumper drive and returns what it printed.
std::string run_script_with(const std::string& text, const std::map<std::string, std::string>& env,
                            const std::vector<std::string>& unset = {}) {
    // A fresh working folder per call holds only t.lua.
    TempDir work;
    write_file(work.file("t.lua"), text);
    std::map<std::string, std::string> all = env;
    all["CALDRIN_DRIVES"] = "";
    const ProgramResult result = run_program({CALDRIN_PROGRAM}, "do t.lua\n", all, unset, work.path());
    EXPECT_EQ(result.status, 0);
    // The program prints its help text and a '-' prompt first, and another prompt once the script
    // is done. The build date is removed so the comparison does not depend on it. Only the text
    // between the two prompts is returned, empty if nothing came between.
    const std::string start = without_build_date(kHelpText) + "-";
    const std::string out = without_build_date(result.out);
    EXPECT_EQ(out.substr(0, start.size()), start);
    EXPECT_EQ(out.substr(out.size() - 1), "-");
    return out.size() > start.size() ? out.substr(start.size(), out.size() - start.size() - 1) : "";
}

std::string program_folder() {
    char path[PATH_MAX];
    // realpath resolves links and relative parts; an empty string means the path could not be
    // resolved.
    if (::realpath(CALDRIN_PROGRAM, path) == nullptr) return "";
    const std::string full = path;
    return full.substr(0, full.find_last_of('/'));
}

// The message for fd_DelFile called without its name; it follows the locale-dependent prefix, and
// both end in \r\n.
const char kNoArgument[] = "t.lua:1: bad argument #1 to 'fd_DelFile' (string expected, got no value)";

// env is set for the run, the unset names are removed, and utf8 says which form of the Chinese
// texts to expect.
struct LocaleCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> unset;
    bool utf8;
};

TEST(ScriptLocale, ChineseTextsFollowTheLocaleCharacterSet) {
    // LC_ALL decides when set; otherwise LC_CTYPE wins over LANG, and LANG counts alone once the
    // other two are removed. C and POSIX give the non-UTF-8 texts.
    const LocaleCase cases[] = {
        {"C", {{"LC_ALL", "C"}}, {}, false},
        {"POSIX", {{"LC_ALL", "POSIX"}}, {}, false},
        {"C.UTF-8", {{"LC_ALL", "C.UTF-8"}}, {}, true},
        {"LANG alone", {{"LANG", "C.UTF-8"}}, {"LC_ALL", "LC_CTYPE"}, true},
        {"LC_CTYPE over LANG", {{"LANG", "C", }, {"LC_CTYPE", "C.UTF-8"}}, {"LC_ALL"}, true},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = c.utf8 ? kErrorUtf8 : kErrorGbk;
        EXPECT_EQ(run_script_with("fd_DelFile()", c.env, c.unset),
                  prefix + "\r\n" + kNoArgument + "\r\n");
        const std::string version =
            c.utf8 ? u8"By olvane \n欢迎使用(V1.3)\r\n插件编译时间(" + std::string(build_timestamp()) + ")\r\n"
                   : "By olvane \n\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3(V1.3)\r\n"
                     "\xB2\xE5\xBC\xFE\xB1\xE0\xD2\xEB\xCA\xB1\xBC\xE4(" +
                         std::string(build_timestamp()) + ")\r\n";
        // fd_VerInfo prints the version text and returns no values, so the bare call and the one
        // inside select print it twice before true.
        EXPECT_EQ(run_script_with("fd_VerInfo() print(select('#', fd_VerInfo()) == 0)", c.env, c.unset),
                  version + version + "true\n");
    }
}

TEST(ScriptLocale, NumbersKeepTheirFormInAUtf8Locale) {
    // A UTF-8 locale must not change how numbers print: the decimal point stays '.', 1e100 prints
    // as 1e+100, and fd_CmdPrintf takes a number and prints it with no line end.
    EXPECT_EQ(run_script_with("print(1.5, 1e100, tostring(0.1)) fd_CmdPrintf(2.25)", {{"LC_ALL", "C.UTF-8"}}),
              "1.5\t1e+100\t0.1\n2.25");
}

TEST(ScriptHost, GetPathIsTheProgramFolder) {
    // fd_GetPath gives the program's resolved folder with no trailing slash.
    EXPECT_EQ(run_script_with("print(fd_GetPath())", {}), program_folder() + "\n");
}

// The modules beside the program, then those of an installed program.
std::string default_module_path(const std::string& dir) {
    return "./?.lua;" + dir + "/lua/?.lua;" + dir + "/lua/?/init.lua;" + dir + "/?.lua;" + dir +
           "/?/init.lua;" + dir + "/../share/caldrin/lua/?.lua;" + dir + "/../share/caldrin/lua/?/init.lua";
}

TEST(ScriptModuleSearch, DefaultsLookBesideTheProgram) {
    const std::string dir = program_folder();
    // With LUA_PATH and LUA_CPATH removed, package.cpath looks in the current folder, then the
    // program's folder and its loadall.so.
    EXPECT_EQ(run_script_with("print(package.path) print(package.cpath)", {}, {"LUA_PATH", "LUA_CPATH"}),
              default_module_path(dir) + "\n./?.so;" + dir + "/?.so;" + dir + "/loadall.so\n");
}

TEST(ScriptModuleSearch, EnvironmentReplacesTheDefaults) {
    TempDir modules;
    write_file(modules.file("far.lua"), "return 'far away'");
    const std::string dir = program_folder();
    // In LUA_PATH ';;' stands for the whole default path and '!' for the program's folder, so
    // '!/x/?.lua' becomes the program folder's x/?.lua. LUA_CPATH has no ';;' and replaces its
    // default entirely; far.lua is found only through the temporary folder.
    EXPECT_EQ(run_script_with("print(require('far')) print(package.path) print(package.cpath)",
                              {{"LUA_PATH", modules.path() + "/?.lua;;!/x/?.lua"},
                               {"LUA_CPATH", "/opt/?.so"}}),
              "far away\n" + modules.path() + "/?.lua;" + default_module_path(dir) + ";" + dir +
                  "/x/?.lua\n/opt/?.so\n");
}

// "do NAME" reaches the scripts that come with the program from any folder,
// by their short name or as dumpers/NAME; a file of that name in the current
// folder still comes first. On every program built.
TEST(ScriptLookup, ShippedScriptsFromAnyFolder) {
    const std::string title = "Famicom/NES cartridge dump\n";
    for (const auto& runner : available_runners()) {
        TempDir work;
        // One session runs both forms, each followed by an empty line; the title must turn up
        // twice, once per form.
        const std::string shipped =
            runner->normalise(runner->run({}, "do nes.lua\n\ndo dumpers/nes.lua\n\n", work.path()).out);
        const size_t first = shipped.find(title);
        ASSERT_NE(first, std::string::npos) << runner->name() << ":\n" << shipped;
        EXPECT_NE(shipped.find(title, first + 1), std::string::npos) << runner->name() << ":\n" << shipped;

        write_file(work.file("nes.lua"), "print('the one in this folder')");
        // With nes.lua in the working folder, that file runs, its line printed straight after the
        // '-' prompt, and the shipped script's title does not appear.
        const std::string local = runner->normalise(runner->run({}, "do nes.lua\n", work.path()).out);
        EXPECT_NE(local.find("-the one in this folder\n"), std::string::npos) << runner->name() << ":\n" << local;
        EXPECT_EQ(local.find(title), std::string::npos) << runner->name();
    }
}
}  // namespace
