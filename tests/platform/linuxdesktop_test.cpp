/*
 * Drives a real LinuxDesktop against small shell scripts that play the part of the desktop's
 * programs, in a temporary folder that serves as PATH, device folder and parent of the album. A
 * test installs a script and makes a request with note() as its listener; statusOf() then steps
 * the desktop until the ticket goes inactive and reads the shared reply. The scripts leave their
 * arguments and process id in files beside themselves, which tells a test what was launched and
 * with what. The folder lookup and the camera frame decoder are called directly, without a
 * request.
 */
#include "platform/desktop/linuxdesktop.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/desktop/camera.h"
#include "platform/desktop/machine.h"
#include "support/test.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

using Status = DesktopReply::Status;

constexpr Color kRed{1, 0, 0};

/// Sets an environment variable for as long as it lives.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : pName(name) {
    // The old value is copied before setenv runs, since the pointer from getenv may not survive a
    // change to the environment.
    if (const char* old = std::getenv(name)) pOld = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed again, not left behind as an empty one.
  ~Variable() { pOld ? ::setenv(pName, pOld->c_str(), 1) : ::unsetenv(pName); }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* pName;
  std::optional<std::string> pOld;
};

/// The real desktop, on a machine that has no programs but those that a test installs.
class RealDesktop : public PlatformTest {
 protected:
  /// The program notes its process id and its arguments, and then runs `script`.
  void install(const std::string& program, const std::string& script = "") const {
    // The script sets its own PATH because it inherits the test's, in which a command such as
    // sleep could not be found. Arguments are written with a zero byte after each, so spaces and
    // line breaks in them survive. The id is written after them, so whoever can read the id can
    // also read the arguments.
    std::ofstream(folder / program) << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                                    << R"(printf '%s\0' "$@" >"$0.arguments"; echo $$ >"$0.id")"
                                    << "\n"
                                    << script << "\n";
    // The stream above is a temporary and is closed by now, so the script is complete and no
    // longer open for writing when it is run.
    fs::permissions(folder / program, fs::perms::owner_all);
  }

  // A program that never ran has left no file, and the result is then empty.
  std::vector<std::string> argumentsOf(const std::string& program) const {
    std::vector<std::string> arguments;
    std::ifstream list(folder / (program + ".arguments"));
    for (std::string word; std::getline(list, word, '\0');) arguments.push_back(word);
    return arguments;
  }

  pid_t idOnceRunning(const std::string& program) {
    pid_t id = 0;
    // Reading the number fails while the file is missing or still empty, so the wait goes on; if
    // it runs out, the id returned is 0.
    EXPECT_TRUE(eventually([&] { return bool(std::ifstream(folder / (program + ".id")) >> id); }));
    return id;
  }

  // Gives up after 6000 sleeps of 5 ms, which is at least 30 seconds. The condition is evaluated
  // once more at the end, so it must still hold when asked again after it has come true.
  bool eventually(const std::function<bool()>& condition) {
    for (int tries = 0; tries < 6000 && !condition(); ++tries) {
      real.step();
      std::this_thread::sleep_for(5ms);
    }
    return condition();
  }

  // Each answer overwrites the last one in `reply`, so requests that use this listener have to be
  // waited for one at a time.
  Desktop::Listener note() {
    return [this](const DesktopReply& answer) { reply = answer; };
  }

  Status statusOf(const Ticket& request) {
    EXPECT_TRUE(request.active()) << "no request is answered at once";
    EXPECT_TRUE(eventually([&] { return !request.active(); }));
    return reply.status;
  }

  // The variable and the desktop below are both built from this folder, so it has to be declared
  // before them. Destruction runs the other way: the scope goes before the desktop, and PATH is
  // restored after both.
  const fs::path folder = fs::path(*gFiles->locate(inTemporary("any"))).parent_path();
  const Variable path{"PATH", folder};
  LinuxDesktop real{{.album = folder / "Pictures/Album", .deviceFolder = folder}};
  Scope scope;
  DesktopReply reply;
};

TEST_F(RealDesktop, ABareMachineSaysThatItHasNothing) {
  // An ordinary file with the name of a video device: finding the name must not be enough to
  // report a camera.
  std::ofstream(folder / "video0") << "no camera";
  EXPECT_FALSE(real.hasCamera());
  EXPECT_FALSE(real.hasPhotoLibrary());
  EXPECT_EQ(statusOf(real.takePhoto(scope, note())), Status::Unavailable);
  EXPECT_EQ(statusOf(real.pickPhoto(scope, note())), Status::Unavailable);
  EXPECT_EQ(statusOf(real.composeMail({}, scope, note())), Status::Unavailable);
  EXPECT_EQ(statusOf(real.openLink("https://example.org", scope, note())), Status::Unavailable);
}

TEST_F(RealDesktop, ALinkReachesTheBrowserUntouchedButAFileOrAnOptionNever) {
  install("xdg-open");
  for (const char* bad : {"/usr/bin/id", "file:///tmp/a.desktop", "--manual", ""}) {
    EXPECT_EQ(statusOf(real.openLink(bad, scope, note())), Status::Failed) << bad;
  }
  // The script would have left an arguments file had it been started even once, so an empty list
  // shows that the four bad links were refused before any launch.
  EXPECT_THAT(argumentsOf("xdg-open"), IsEmpty());

  // Were the link to pass through a shell, $(id) would be replaced and the quote, semicolon and
  // star would take on a meaning; it has to arrive as one unchanged argument.
  const std::string url = "https://example.org/?a=$(id)&b='; *";
  EXPECT_EQ(statusOf(real.openLink(url, scope, note())), Status::Done);
  EXPECT_THAT(argumentsOf("xdg-open"), ElementsAre(url));
  install("xdg-open", "exit 4");
  EXPECT_EQ(statusOf(real.openLink(url, scope, note())), Status::Failed);
}

TEST_F(RealDesktop, AMailGoesWithItsAttachmentAndItsHtmlAsPlainText) {
  install("xdg-email");
  const Mail mail{.to = "gran@example.org",
                  .subject = "My \"drawing\"",
                  .body =
                      "<p>Tom &amp; <b>I</b></p><a href='https://example.org'>here</a><br/>"
                      "<a href=\"\">nowhere</a>",
                  .bodyIsHtml = true,
                  .attachment = inTemporary("a b.png")};
  // The attachment has not been written yet, and a mail without it must not count as sent.
  EXPECT_EQ(statusOf(real.composeMail(mail, scope, note())), Status::Failed);

  ASSERT_TRUE(gFiles->write(*mail.attachment, "picture"));
  EXPECT_EQ(statusOf(real.composeMail(mail, scope, note())), Status::Done);
  // In the body, the ends of the paragraph and the br tag become line breaks, &amp; becomes &, and
  // a link is followed by its address in brackets unless that address is empty. The attachment is
  // handed over as a full path, since the mail program knows nothing of the app's own kind of
  // path.
  EXPECT_THAT(argumentsOf("xdg-email"),
              ElementsAre("--utf8", "--subject", mail.subject, "--body",
                          "Tom & I\nhere (https://example.org)\nnowhere", "--attach",
                          (folder / "a b.png").string(), mail.to));
}

TEST_F(RealDesktop, EitherFileDialogPicksAPhotoOrSaysWhyNot) {
  // At 2100 by 10 the picture is too wide and comes back halved, as 1050 by 5, which makes (1049,
  // 4) its last pixel.
  ASSERT_TRUE(Bitmap::filled(2100, 10, kRed).save(inTemporary("my photo.png")));
  // In the second pass kdialog is still installed and still prints its own path, so Done there
  // depends on zenity's answer being the one that counts.
  for (const char* dialog : {"kdialog", "zenity"}) {
    install(dialog, "echo '" + (folder / "my photo.png").string() + "'");
    EXPECT_EQ(statusOf(real.pickPhoto(scope, note())), Status::Done);
    EXPECT_EQ(reply.photo.width, 1050);
    EXPECT_THAT(reply.photo.at(1049, 4), isNear(kRed));

    install(dialog, "exit 1");
    EXPECT_EQ(statusOf(real.pickPhoto(scope, note())), Status::Cancelled);
    // The script prints its own path: a file that exists but holds no picture, which is a failure
    // and not a cancelled choice.
    install(dialog, "echo $0");
    EXPECT_EQ(statusOf(real.pickPhoto(scope, note())), Status::Failed);
  }
}

TEST_F(RealDesktop, APhotoFromACameraHeldOnEndComesUpright) {
  Bitmap stored = Bitmap::filled(32, 16, kWhite);
  // Blackens the 8 by 8 square at the top left: i % 8 is the column and i / 8 the row.
  for (int i = 0; i < 64; ++i) stored.set(i % 8, i / 8, kBlack);
  // The s suffix keeps the zero bytes inside the text, where a plain C string would end at the
  // first. The block goes in at offset 2, right behind the marker that opens a JPEG.
  const auto turnClockwise =
      "\xff\xe1\0\x22"
      "Exif\0\0MM\0*\0\0\0\x08\0\x01"
      "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"s;
  ASSERT_TRUE(gFiles->write(inTemporary("a.jpg"), stored.encodeJpeg().insert(2, turnClockwise)));
  install("zenity", "echo " + (folder / "a.jpg").string());
  ASSERT_EQ(statusOf(real.pickPhoto(scope, note())), Status::Done);
  // A clockwise quarter turn makes the 32 by 16 picture 16 by 32 and takes the black square from
  // the top left to the top right, to columns 8 to 15 and rows 0 to 7. The point (12, 3) lies well
  // inside it, away from edges that JPEG blurs.
  EXPECT_EQ(reply.photo.height, 32);
  EXPECT_THAT(reply.photo.at(12, 3), isNear(kBlack, 0.1f));
}

TEST_F(RealDesktop, LeavingClosesADialogButNoBrowserAndNeitherStaysAZombie) {
  // With exec, sleep takes over the shell's process, so the id that the script noted is that of
  // the program which keeps running.
  install("zenity", "exec sleep 60");
  install("xdg-open", "exec sleep 60");
  const auto unwanted = [](const DesktopReply&) { ADD_FAILURE(); };
  real.pickPhoto(scope, unwanted);
  real.openLink("https://example.org", scope, unwanted);
  const pid_t dialog = idOnceRunning("zenity");
  const pid_t browser = idOnceRunning("xdg-open");
  ASSERT_TRUE(dialog && browser);

  scope.cancelAll();
  // Signal 0 only asks whether the process exists. One that has ended but was not waited for still
  // does, so this needs the dialog to be both closed and collected.
  EXPECT_TRUE(eventually([&] { return ::kill(dialog, 0) != 0; }));
  // The signal can be delivered only if the browser is still there after the cancelling.
  ASSERT_EQ(::kill(browser, SIGTERM), 0);
  EXPECT_TRUE(eventually([&] { return ::kill(browser, 0) != 0; }));
}

TEST_F(RealDesktop, PicturesSavedTogetherAreAllKeptAndAFailureIsReported) {
  const Bitmap picture = Bitmap::filled(4, 4, kRed);
  // A plain file stands where the album's parent folder would have to be created.
  std::ofstream(folder / "Pictures") << "in the way";
  EXPECT_EQ(statusOf(real.saveToPhotoLibrary(picture, scope, note())), Status::Failed);

  fs::remove(folder / "Pictures");
  // Cancelling gives up the answer, not the picture: this one is still counted among the two
  // expected below.
  real.saveToPhotoLibrary(picture, scope, {}).cancel();
  EXPECT_EQ(statusOf(real.saveToPhotoLibrary(picture, scope, note())), Status::Done);
  const Path album = inTemporary("Pictures/Album/");
  // Compares decoded pixels, so a file that is still being written, or cannot be read, does not
  // count yet.
  const auto isWhole = [&](const std::string& name) {
    return Bitmap::decode(gFiles->read(album + name).value_or("")).bytes == picture.bytes;
  };
  // Two whole files also mean that the saves chose different names. The cancelled one tells nobody
  // when it is done, hence the wait.
  EXPECT_TRUE(eventually([&] { return std::ranges::count_if(gFiles->list(album), isWhole) == 2; }));
}

TEST_F(RealDesktop, ThePicturesFolderIsTheOneThatTheUserNamed) {
  const Variable home("HOME", "/home/kim");
  const Variable settings("XDG_CONFIG_HOME", folder);
  // Without a settings file the folder falls back to Pictures in the home folder.
  EXPECT_EQ(picturesFolder(), "/home/kim/Pictures");
  // The music entry comes first, so the right line has to be picked by its key; $HOME is replaced
  // and the space in the name is kept.
  std::ofstream(folder / "user-dirs.dirs")
      << "XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_PICTURES_DIR=\"$HOME/Meine Bilder\"\n";
  EXPECT_EQ(picturesFolder(), "/home/kim/Meine Bilder");
}

TEST(CameraFrames, PaddedRowsDecodeToTheirColoursAndAShortFrameToNothing) {
  // Each row is four bytes for two pixels, which share their colour values, and then two bytes of
  // padding that must be skipped: a stride of 6.
  const auto frame = "\x51\x5a\x51\xf0..\x10\x80\xeb\x80.."sv;
  const Bitmap photo = decodeYuyv(frame, 2, 2, 6);
  EXPECT_THAT(photo.at(1, 0), isNear(kRed));
  EXPECT_THAT(photo.at(0, 1), isNear(kBlack));
  EXPECT_THAT(photo.at(1, 1), isNear(kWhite));
  // Nine bytes remain, while two rows need at least 6 + 4 = 10, so no picture may come out.
  EXPECT_TRUE(decodeYuyv(frame.substr(3), 2, 2, 6).empty());
}

}  // namespace
