// "do" as a user meets it: load and run failures, what a run leaves behind,
// the engine's configuration and the order of output.

#include <gtest/gtest.h>

#include "case_names.h"
#include "drive_folder.h"
#include "files.h"
#include "script_session.h"
#include "temp_dir.h"

namespace {

// Pairs a script name with its text to form one host file of a case.
HostFile script(const std::string& name, const std::string& text) { return {name, text}; }

// Every global whose name starts with fd_ and holds a function, in the order table.sort gives,
// where capitals sort before lower-case letters.
const char kFunctionList[] =
    "fd_AND fd_CheckMirror fd_CheckSRAM fd_CheckVROM fd_CmdPrintf fd_CpuReadAscii fd_CpuReadInt "
    "fd_CpuWriteAscii fd_CpuWriteInt fd_DelFile fd_ExistFile fd_GetNesHead fd_GetPath fd_GetTime "
    "fd_OR fd_PpuReadAscii fd_PpuReadInt fd_PpuWriteAscii fd_PpuWriteInt fd_ROL fd_ROR fd_ReadFile "
    "fd_SetCpuMode fd_Sleep fd_VerInfo fd_WriteDir fd_WriteFile fd_XOR";

// A missing file and a syntax error fail at load, the latter with chunk name and line. An error
// value that is neither string nor number, a table or nil, prints as (null). A number gets the
// position as a string does, and level 0 drops it. The command word DO is accepted in capitals.
std::vector<ScriptCase> runner_cases() {
    // Each do starts from a fresh state, so the counter prints 1 twice and the cleared fd_AND and
    // package.loaded.mine are back to normal. print, io.write and fd_CmdPrintf share one stream in
    // call order. An error keeps the file written, the cartridge write and the text printed before
    // it. io.read takes the next input line, so hello there is not read as a command and d 0 2
    // still runs.
    const Cartridge fc = Cartridge::famicom;
    // Strings passed as numbers convert, so fd_AND('0x0F', ' 12 ') is 12 and fd_CpuReadInt('1')
    // reads the 07 at address 1; numbers print with 14 significant digits. An unpack of a huge
    // range, already 8000 results, or an overly deep pattern ends only that script with an error,
    // and the d 0 2 afterwards shows the program still runs.
    return {
        {"MissingFile", fc, {}, "do nofile.lua\n",
         session(fc, {script_error("cannot open nofile.lua: No such file or directory")})},
        {"SyntaxError", fc, {script("t.lua", "local x = 1\nx = = 2\n")}, "do t.lua\n",
         session(fc, {script_error("t.lua:2: unexpected symbol near '='")})},
        {"ErrorValues", fc,
         {script("a.lua", "error({})"), script("b.lua", "\nerror('boom')"), script("c.lua", "error(42)"),
          script("d.lua", "error('plain', 0)"), script("e.lua", "error()")},
         "do a.lua\ndo b.lua\ndo c.lua\ndo d.lua\ndo e.lua\n",
         session(fc, {script_error("(null)"), script_error("b.lua:2: boom"), script_error("c.lua:1: 42"),
                      script_error("plain"), script_error("(null)")})},
        // Found as typed on Linux; lowered on Windows, whose file system
        // ignores case.
        {"FileNameAsTyped", fc, {script("UP.LUA", "print('ran')")}, "DO UP.LUA\n", session(fc, {"ran\n"})},
        // The forms fd_WriteFile takes: backslashes and drive letters. The
        // chunk keeps the name as typed.
        {"PathFormsOfTheFileFunctions", fc,
         {script("w.lua", "fd_WriteDir('sub')\n"
                          "fd_WriteFile('sub\\\\s.lua', \"print('in sub')\", 0)\n"
                          "fd_WriteFile('e:\\\\s.lua', \"print('on e') error('stop')\", 0)\n")},
         "do w.lua\ndo sub\\s.lua\ndo e:\\s.lua\ndo q:\\s.lua\n",
         session(fc, {"", "in sub\n", "on e\n" + script_error("e:\\s.lua:1: stop"),
                      script_error("cannot open q:\\s.lua: No such file or directory")})},
        {"ReturnedValuesAreIgnored", fc, {script("t.lua", "return 1, 'x', nil")}, "do t.lua\n",
         session(fc, {""})},
        {"GlobalsDoNotOutliveARun", fc,
         {script("a.lua", "counter = (counter or 0) + 1\nprint(counter)\nfd_AND = nil\n"
                          "package.loaded.mine = true\n"),
          script("b.lua", "print(fd_AND(12, 10), package.loaded.mine)")},
         "do a.lua\ndo a.lua\ndo b.lua\n", session(fc, {"1\n", "1\n", "8\tnil\n"})},
        {"OutputKeepsCallOrder", fc,
         {script("t.lua", "print('one')\nfd_CmdPrintf('two ')\nio.write('three ')\n"
                          "fd_CmdPrintf('four\\n')\nprint('five')\nfd_CmdPrintf('six')")},
         "do t.lua\n", session(fc, {"one\ntwo three four\nfive\nsix"})},
        {"AnErrorKeepsWhatWasDone", fc,
         {script("t.lua", "fd_WriteFile('out.txt', 'done', 0)\nfd_CpuWriteInt(0x8000, 0x12)\n"
                          "print('before')\nfd_DelFile()\nprint('after')\n")},
         "do t.lua\n",
         session(fc, {"before\n" + argument_error("t.lua", 4, 1, "fd_DelFile", "string expected, got no value")}),
         famicom_write_sector(0x8000, 0x12), {{"out.txt", std::string("done")}}},
        {"ScriptReadsStandardInput", fc, {script("t.lua", "print('got ' .. io.read('*l'))")},
         "do t.lua\nhello there\nd 0 2\n", session(fc, {"got hello there\n", "0000: 00 07 \n"})},
        {"StandardLibraries", fc,
         {script("t.lua", "print(_VERSION, type(io.open), type(os.time), type(string.format),\n"
                          "  type(math.floor), type(table.concat), type(debug.traceback),\n"
                          "  type(package.loaders), type(coroutine.wrap), type(require))")},
         "do t.lua\n",
         session(fc, {"Lua 5.1\tfunction\tfunction\tfunction\tfunction\tfunction\tfunction\ttable\t"
                      "function\tfunction\n"})},
        {"TheTwentyEightFunctions", fc,
         {script("t.lua",
                 "local names = {}\n"
                 "for k, v in pairs(_G) do\n"
                 "  if k:sub(1, 3) == 'fd_' and type(v) == 'function' then names[#names + 1] = k end\n"
                 "end\n"
                 "table.sort(names)\n"
                 "print(#names, table.concat(names, ' '))\n")},
         "do t.lua\n", session(fc, {"28\t" + std::string(kFunctionList) + "\n"})},
        {"NumbersAndStringsConvert", fc,
         {script("t.lua", "fd_CmdPrintf(1/3)\nfd_CmdPrintf(' ')\nfd_CmdPrintf(2^31)\n"
                          "print('', fd_AND('0x0F', ' 12 '), fd_CpuReadInt('1'))")},
         "do t.lua\n", session(fc, {"0.33333333333333 2147483648\t12\t7\n"})},
        // Calls that would overrun the engine's stack end the script, not the
        // program; ordinary calls of the same functions are untouched.
        {"EngineLimits", fc,
         {script("u.lua", "unpack({}, -2^31, 2^31 - 1)"),
          script("p.lua", "string.find(string.rep('a', 300000), string.rep('a?', 300000))"),
          script("g.lua", "for w in ('x'):gmatch(('(x?)'):rep(101)) do end"),
          script("ok.lua", "print(unpack({1, 2, 3}, 2))\nprint(('hello'):find('l+'))\n"
                           "print(string.gsub('abc', '%w', '%0%0'))\nprint(pcall(unpack, {}, 1, 8000))\n"
                           "print(string.find(('a?'):rep(300), ('a?'):rep(300), 1, true))\n"
                           "print(string.match('key = value', '^(%w+)%s*=%s*(%w+)$'))\nstring.find(nil, 'x')\n")},
         "do u.lua\ndo p.lua\ndo g.lua\ndo ok.lua\nd 0 2\n",
         session(fc, {script_error("u.lua:1: too many results to unpack"), script_error("p.lua:1: pattern too complex"),
                      script_error("g.lua:1: pattern too complex"),
                      "2\t3\n3\t4\naabbcc\t3\nfalse\ttoo many results to unpack\n1\t600\nkey\tvalue\n" +
                          script_error("ok.lua:7: bad argument #1 to 'find' (string expected, got nil)"),
                      "0000: 00 07 \n"})},
        {"ModuleFromTheCurrentFolder", fc,
         {script("mine.lua", "return { answer = 42 }"),
          script("t.lua", "print(require('mine').answer)")},
         "do t.lua\n", session(fc, {"42\n"})},
    };
}

class ScriptRunner : public ::testing::TestWithParam<RunnerCase> {};

// Each case runs on every runner, and its whole session output is compared exactly.
TEST_P(ScriptRunner, MatchesByteForByte) { run_script_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Do, ScriptRunner, ::testing::ValuesIn(on_every_runner(runner_cases())),
                         test_cases::ByName());

// Text printed without a line end is on the screen before the script waits
// or reads: the program is killed right after, so what it had not flushed by
// then never comes out.
TEST(ScriptOutput, ShowsBeforeTheScriptWaitsOrReads) {
    // os.execute runs a shell whose parent is the program, so kill -9 $PPID ends the program at
    // once with no chance to flush on exit.
    const std::string kill = "\nos.execute('kill -9 $PPID')\n";
    const struct {
        const char* text;
        std::string script;
    } cases[] = {
        {"printf", "fd_CmdPrintf('printf')" + kill},
        {"sleep", "io.write('sleep')\nfd_Sleep(0)" + kill},
        {"read", "io.write('read')\nio.read()" + kill},
        {"method", "io.write('method')\nio.stdin:read('*l')" + kill},
        {"lines", "local next_line = io.lines()\nio.write('lines')\nnext_line()" + kill},
    };
    // Each script writes text without a line end, then sleeps, reads through io.read,
    // io.stdin:read or a line iterator made earlier, or just printed through fd_CmdPrintf, and is
    // then killed.
    for (const auto& c : cases) {
        TempDir work;
        write_file(work.file("t.lua"), c.script);
        // The second input line gives the reading cases something to read; a killed program is
        // reported with status -1.
        const ProgramResult r =
            run_program({CALDRIN_PROGRAM}, "do t.lua\nanswer\n", {{"CALDRIN_DRIVES", ""}}, {}, work.path());
        EXPECT_EQ(r.status, -1) << c.text << ": the program was not killed";
        // The output must end with the '-' prompt and the text just written, so that text reached
        // the output before the kill.
        EXPECT_EQ(r.out.substr(r.out.size() - std::string(c.text).size() - 1), std::string("-") + c.text) << r.out;
    }
}

}  // namespace
