/*
 * Checks the path of a saved calculation to disk and back. SavedCalcFromState picks the fields of
 * a form, SavedCalcLine turns them into one comma-separated line, the file store writes it,
 * LoadSavedCalc reads and parses it, and ApplySavedCalc puts the values into a state. The A-to-C
 * form has nine numbers and the method-D form seven, the method number first in both. Failures
 * travel as error numbers in a FileResult. The fixture's tests use relative names and rely on the
 * current directory being their own temporary one.
 */
#include "calc/saved_calc_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>

#include "console/cp437_text.h"
#include "console/run_time_error.h"
#include "posix/posix_file_store.h"
#include "support/temp_dir.h"

namespace heatsink {
namespace {

// The terminal edition's store: the files are real ones in a test's directory.
PosixFileStore files;

using SavedCalcFile = test::InTempDir;

// Rsa agrees with the inputs: (125 - 25) / 30 - 1.5 - .5 is about 1.33. Tc and Ts are not set and
// appear as the two closing zeros of the line.
CalcState ExampleA() {
  CalcState c;
  c.Method = 1;
  c.Tj = 125;
  c.Ta = 25;
  c.Pd = 30;
  c.Rjc = 1.5f;
  c.Rcs = .5f;
  c.Rsa = 1.33f;
  return c;
}

// Rca agrees with the inputs: (150 - 50) / 4 - 2.5 = 22.5. Rcs is not set, which gives the 0
// before it in the line.
CalcState ExampleD() {
  CalcState c;
  c.Method = 4;
  c.Tj = 150;
  c.Ta = 50;
  c.Pd = 4;
  c.Rjc = 2.5f;
  c.Rca = 22.5f;
  c.Rsa = 9;  // not part of a method-D file
  return c;
}

TEST_F(SavedCalcFile, ExampleLinesAreWrittenByteForByte) {
  ASSERT_TRUE(
      files.Save("A.USR", SavedCalcLine(SavedCalcFromState(ExampleA(), SavedCalcForm::AtoC))));
  // The order is method, Tj, Ta, Pd, Rjc, Rcs, Rsa, Tc, Ts; the method-D line ends with Rcs and
  // Rca instead of the last four.
  EXPECT_EQ(ReadFile("A.USR"), "1,125,25,30,1.5,.5,1.33,0,0\r\n");
  ASSERT_TRUE(
      files.Save("D.USR", SavedCalcLine(SavedCalcFromState(ExampleD(), SavedCalcForm::MethodD))));
  EXPECT_EQ(ReadFile("D.USR"), "4,150,50,4,2.5,0,22.5\r\n");
  // Names lists hidden files too, so this also shows that a successful save leaves no temporary
  // behind.
  EXPECT_EQ(Names(), (std::set<std::string>{"A.USR", "D.USR"}));
}

TEST(SavedCalcLine, NegativeAndENotationValues) {
  CalcState c;
  c.Method = 3;
  c.Tj = -2.3f;
  // Eight digits are one more than the text keeps, so this is rounded to seven and written as
  // 1.234568E+07.
  c.Ta = 12345678;
  c.Pd = 1e-8f;
  c.Rjc = -1e20f;
  // Small values stay in plain notation while they fit: this one is .0001, without a leading zero,
  // but 1e-8 becomes 1E-08.
  c.Rcs = 0.0001f;
  c.Rsa = -0.01f;
  c.Tc = 1e7f;
  c.Ts = 100.0f / 3;
  EXPECT_EQ(SavedCalcLine(SavedCalcFromState(c, SavedCalcForm::AtoC)),
            "3,-2.3,1.234568E+07,1E-08,-1E+20,.0001,-.01,1E+07,33.33333\r\n");
}

TEST(SavedCalcFileName, IsTheTypedTextAndUsr) {
  EXPECT_EQ(SavedCalcFileName("formula1"), "formula1.USR");
  EXPECT_EQ(SavedCalcFileName(""), ".USR");
  EXPECT_EQ(SavedCalcFileName("dir/My Calc"), "dir/My Calc.USR");
}

TEST(SavedCalcFileName, IsUtf8OfWhatTheScreenShows) {
  EXPECT_EQ(SavedCalcFileName(Cp437("café")), "café.USR");
  // Typed text holds code page bytes and the file name is UTF-8: byte 0x82 is é, which becomes the
  // two bytes C3 A9. Low codes such as 0x01 turn into their glyphs in the same way.
  EXPECT_EQ(SavedCalcFileName("caf\x82"), "caf\xC3\xA9.USR");
  EXPECT_EQ(SavedCalcFileName(Cp437("ΘÅ½░")), "ΘÅ½░.USR");
  EXPECT_EQ(SavedCalcFileName("\x7F\x01"), "⌂☺.USR");
  // A NUL is kept as it is. The explicit lengths 3 and 7 are needed because a string built from a
  // plain literal would stop at it.
  EXPECT_EQ(SavedCalcFileName(std::string("A\0B", 3)), std::string("A\0B.USR", 7));
}

TEST_F(SavedCalcFile, EveryFieldMakesTheRoundTrip) {
  for (bool method_d : {false, true}) {
    CalcState out;
    out.Method = method_d ? 4 : 2;
    // None of these values needs more than seven significant digits, the number a line keeps, so
    // exact equality can be asked for after the round trip. 3.4e38 lies just below the largest
    // float.
    out.Tj = 151.25f;
    out.Ta = -40;
    out.Pd = 0.125f;
    out.Rjc = 1e-7f;
    out.Rcs = 3.4e38f;
    out.Rsa = -2.3f;
    out.Rca = 1234567;
    out.Tc = 99.5f;
    out.Ts = -0.0625f;
    ASSERT_TRUE(
        files.Save("R.USR", SavedCalcLine(SavedCalcFromState(
                                out, method_d ? SavedCalcForm::MethodD : SavedCalcForm::AtoC))));
    const FileResult<SavedCalc> read = LoadSavedCalc(files, "R.USR");
    ASSERT_TRUE(read) << read.message();
    const SavedCalc& saved = read.value();
    EXPECT_EQ(saved.file_method, out.Method);
    CalcState in;
    in.Method = out.Method;
    ApplySavedCalc(saved, in);
    EXPECT_EQ(in.Tj, out.Tj);
    EXPECT_EQ(in.Ta, out.Ta);
    EXPECT_EQ(in.Pd, out.Pd);
    EXPECT_EQ(in.Rjc, out.Rjc);
    EXPECT_EQ(in.Rcs, out.Rcs);
    // Fields outside the form are not in the file, so they keep the 0 of the fresh state: Rsa, Tc
    // and Ts for method D, Rca for the others.
    EXPECT_EQ(in.Rsa, method_d ? 0 : out.Rsa);
    EXPECT_EQ(in.Rca, method_d ? out.Rca : 0);
    EXPECT_EQ(in.Tc, method_d ? 0 : out.Tc);
    EXPECT_EQ(in.Ts, method_d ? 0 : out.Ts);
  }
}

TEST(ParseSavedCalc, ReadsOtherSpacingsAndNumberForms) {
  struct Case {
    std::string_view text;
    // The numbers after the method number: six for method D, eight for the other methods.
    std::vector<float> values;
  };
  // A line end separates numbers as a comma does, blanks inside a number are dropped (1 50 is
  // 150), and a number after the last one needed, such as the 99, is ignored. &H4 is hexadecimal
  // and 25D-1 is 2.5 with a D exponent.
  const Case cases[] = {
      {"4,150,50,4,2.5,0,22.5\r\n", {150, 50, 4, 2.5f, 0, 22.5f}},
      {" 4 , 150,50 ,4,2.5,0,22.5", {150, 50, 4, 2.5f, 0, 22.5f}},  // no line end at all
      {"4\r\n1 50\r\n50,4\n2.5,0,22.5,99\r\n", {150, 50, 4, 2.5f, 0, 22.5f}},
      {"4,1.5E2,5e1,&H4,25D-1,+0,22.50", {150, 50, 4, 2.5f, 0, 22.5f}},
      {"1,125,25,30,1.5,.5,1.33,0,0\r\n", {125, 25, 30, 1.5f, .5f, 1.33f, 0, 0}},
  };
  for (const Case& c : cases) {
    const FileResult<SavedCalc> saved = ParseSavedCalc(c.text);
    ASSERT_TRUE(saved) << c.text;
    EXPECT_EQ(saved.value().values, c.values) << c.text;
  }
}

TEST_F(SavedCalcFile, BadFilesAreRefusedWithTheirErrorNumber) {
  struct Case {
    std::string_view name;
    std::string bytes;
    int error;
  };
  std::filesystem::create_directory("dir.USR");
  // The short files lack one number each: eight instead of nine, and six instead of seven. 1E39 is
  // beyond the float range, the method number must be a whole number from 1 to 4, and the large
  // file is a valid line made too long by blanks.
  const Case cases[] = {
      {"missing.USR", "", error::kFileNotFound},
      {"nodir/missing.USR", "", error::kPathNotFound},
      {"dir.USR/missing.USR", "", error::kFileNotFound},
      {"dir.USR", "", error::kPathFileAccessError},
      {"empty.USR", "", error::kInputPastEndOfFile},
      {"short.USR", "1,125,25,30,1.5,.5,1.33,0\r\n", error::kInputPastEndOfFile},
      {"shortd.USR", "4,150,50,4,2.5,0\r\n", error::kInputPastEndOfFile},
      {"gap.USR", "1,125,,30,1.5,.5,1.33,0,0\r\n", error::kIllegalFunctionCall},
      {"text.USR", "1,125,abc,30,1.5,.5,1.33,0,0\r\n", error::kIllegalFunctionCall},
      {"huge.USR", "1,125,1E39,30,1.5,.5,1.33,0,0\r\n", error::kOverflow},
      {"zero.USR", "0,125,25,30,1.5,.5,1.33,0,0\r\n", error::kIllegalFunctionCall},
      {"five.USR", "5,125,25,30,1.5,.5,1.33,0,0\r\n", error::kIllegalFunctionCall},
      {"half.USR", "1.5,125,25,30,1.5,.5,1.33,0,0\r\n", error::kIllegalFunctionCall},
      {"large.USR", "1,125,25,30,1.5,.5,1.33,0,0\r\n" + std::string(5000, ' '),
       error::kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    // Empty bytes mean that no file is made, so the load meets a missing name or the directory;
    // empty.USR is the exception, as it must exist with nothing in it.
    if (!c.bytes.empty() || c.name == "empty.USR") WriteFile(std::string(c.name), c.bytes);
    const FileResult<SavedCalc> read = LoadSavedCalc(files, std::string(c.name));
    EXPECT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error(), c.error) << c.name;
  }
}

TEST_F(SavedCalcFile, FifoAndUnreadableFileAreAccessErrors) {
  // A blocking open of a FIFO for reading waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo("fifo.USR", 0644), 0);
  EXPECT_EQ(LoadSavedCalc(files, "fifo.USR").error(), error::kPathFileAccessError);  // and no hang

  // The temporary directory is created for its owner alone, so it is opened to others below;
  // otherwise the child, once it is nobody, could fail on the directory instead of the file.
  WriteFile("secret.USR", "1,125,25,30,1.5,.5,1.33,0,0\r\n");
  ::chmod("secret.USR", 0);
  ::chmod(".", 0755);
  // Root reads any file, so the read runs in a child as nobody.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group has to change first, because after setuid the process no longer has the right to
    // do it. Leaving through _exit keeps the child from running the test program's own exit work;
    // status 255 means the change of user failed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(255);
    ::_exit(LoadSavedCalc(files, "secret.USR").error());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // The child hands its error number back as its exit status, which holds only values from 0 to
  // 255.
  EXPECT_EQ(WEXITSTATUS(status), error::kPathFileAccessError);
}

TEST_F(SavedCalcFile, SavingTwiceKeepsTheSecondAndItsPermissions) {
  ASSERT_TRUE(files.Save("S.USR", "1,2\r\n"));
  ::chmod("S.USR", 0640);
  // Saving over a file must keep the mode set just above, even if the new bytes first go to
  // another file that then takes its place.
  ASSERT_TRUE(files.Save("S.USR", "3,4\r\n"));
  EXPECT_EQ(ReadFile("S.USR"), "3,4\r\n");
  struct stat info {};
  ASSERT_EQ(::stat("S.USR", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(), std::set<std::string>{"S.USR"});
}

TEST_F(SavedCalcFile, FailedSavesKeepTheOldFileAndLeaveNoTemporary) {
  WriteFile("OLD.USR", "old");
  std::filesystem::create_directory("DIR.USR");
  EXPECT_EQ(files.Save("nodir/X.USR", "1\r\n").error(), error::kPathNotFound);
  EXPECT_EQ(files.Save("DIR.USR", "1\r\n").error(), error::kPathFileAccessError);
  EXPECT_EQ(files.Save("/proc/heatsink-test/x.USR", "1\r\n").error(), error::kPathNotFound);
  {
    // The line has 29 bytes, so the write passes the limit of 8. The inner block lifts the limit
    // again before the checks that follow.
    test::FileSizeLimit limit(8);  // the line is longer: the write stops part-way
    EXPECT_EQ(files.Save("OLD.USR", "1,125,25,30,1.5,.5,1.33,0,0\r\n").error(), error::kDiskFull);
  }
  EXPECT_EQ(ReadFile("OLD.USR"), "old");
  EXPECT_TRUE(std::filesystem::is_directory("DIR.USR"));
  EXPECT_EQ(Names(), (std::set<std::string>{"DIR.USR", "OLD.USR"}));
  // A temporary could also have been left inside the directory that the save was aimed at.
  EXPECT_TRUE(Names("DIR.USR").empty());
}

TEST(PosixFileStore, PlaceThatRefusesRootIsPermissionDenied) {
  struct stat info {};
  // The test needs a directory in which even root cannot create a file, and is skipped on systems
  // without /sys.
  if (::stat("/sys", &info) != 0 || !S_ISDIR(info.st_mode))
    GTEST_SKIP() << "no /sys here to refuse the file";
  EXPECT_EQ(files.Save("/sys/heatsink-test.USR", "1\r\n").error(), error::kPermissionDenied);
  EXPECT_NE(::stat("/sys/heatsink-test.USR", &info), 0);
}

}  // namespace
}  // namespace heatsink
