/*
 * Carries out the desktop's requests with background threads and external programs. Each
 * `begin...` method starts its work and returns an errand that only checks whether it has ended,
 * so `step` never waits for it. Camera, decoding and saving run through `inBackground`; mail and
 * links go to a program through `handOver`. Picking a photo uses both: first a dialog process,
 * then a thread that reads the chosen file. `step` first lets the errands reply, then drops
 * finished work and processes.
 */
#include "platform/desktop/linuxdesktop.h"

#include <SDL_thread.h>

#include <algorithm>

#include "platform/desktop/camera.h"
#include "platform/desktop/microphone.h"
#include "platform/desktop/photofile.h"
#include "platform/desktop/plaintext.h"
#include "platform/system/trace.h"

namespace {

using Status = DesktopReply::Status;

// The exit status with which both zenity and kdialog report that the user closed or cancelled the
// dialog.
constexpr int kDialogCancelled = 1;
/// How the xdg tools say that they found no program for the job.
constexpr int kNoProgramFound = 3;
constexpr char kPhotoPatterns[] = "*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG";

bool isReady(const std::shared_future<DesktopReply>& work) {
  // Waiting for zero seconds only looks at the state and returns at once.
  return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

DesktopReply replyFor(Bitmap photo) {
  return {photo.empty() ? Status::Failed : Status::Done, std::move(photo)};
}

/// Empty when there is no file dialog.
std::vector<std::string> fileDialog(const std::string& folder) {
  // The first dialog program that is installed is used, zenity before kdialog. Both print the
  // chosen path on their standard output.
  if (Process::isInstalled("zenity")) {
    return {"zenity", "--file-selection", "--filename=" + folder,
            std::string("--file-filter=") + kPhotoPatterns};
  }
  if (Process::isInstalled("kdialog"))
    return {"kdialog", "--getopenfilename", folder, kPhotoPatterns};
  return {};
}

/// Links come from remote lists too, and xdg-open would as soon run a file as show a page.
bool isLink(const std::string& url) {
  constexpr const char* kSchemes[] = {"http://", "https://", "amzn://", "market://",
                                      "itms-apps://"};
  return std::ranges::any_of(kSchemes, [&](const char* scheme) { return url.starts_with(scheme); });
}

/// A dialog, which closes when nobody waits for its answer any more.
struct OpenDialog {
  // Runs when the last copy of the errand goes, which includes a request that was cancelled with
  // the dialog still open.
  ~OpenDialog() { process->terminate(); }

  std::shared_ptr<Process> process;
};

}  // namespace

bool LinuxDesktop::hasCamera() const { return findCamera(pOptions.deviceFolder).has_value(); }

bool LinuxDesktop::hasMicrophone() const { return microphone::present(); }

std::unique_ptr<Recording> LinuxDesktop::startRecording(const Path& file) {
  return microphone::record(file);
}

// The folder does not matter here; only whether a command comes back does.
bool LinuxDesktop::hasPhotoLibrary() const { return !fileDialog({}).empty(); }

void LinuxDesktop::step() {
  Desktop::step();
  // Safe for replies not yet fetched: each errand holds its own copy of the shared future.
  std::erase_if(pWork, isReady);
  // Polling also notices the end of programs whose errand was dropped long ago.
  std::erase_if(pProcesses, [](const auto& process) { return process->poll().has_value(); });
}

Desktop::Errand LinuxDesktop::beginTakingPhoto() {
  return inBackground([folder = pOptions.deviceFolder] {
    const auto device = findCamera(folder);
    return device ? replyFor(photograph(*device)) : DesktopReply{Status::Unavailable};
  });
}

Desktop::Errand LinuxDesktop::beginPickingPhoto() {
  // Opens the dialog in the folder that contains the album: "/home/me/Pictures/App" gives
  // "/home/me/Pictures/". Without a slash, `rfind` gives `npos`, adding 1 wraps to 0, and the
  // folder is empty.
  const auto command = fileDialog(pOptions.album.substr(0, pOptions.album.rfind('/') + 1));
  const auto process = command.empty() ? nullptr : start(command, Process::Output::Collected);
  if (!process) return replyWith({Status::Unavailable});

  // The errand has two stages. `reading` is empty while the dialog is open; once a file is chosen
  // it holds the background errand, which then gives the reply. The dialog is shared because
  // `std::function` may copy its lambda, and the copies must close it only once.
  return [this, dialog = std::make_shared<OpenDialog>(process),
          reading = Errand()]() mutable -> std::optional<DesktopReply> {
    if (reading) return reading();
    const auto status = dialog->process->poll();
    if (!status) return std::nullopt;
    if (status != 0)
      return DesktopReply{status == kDialogCancelled ? Status::Cancelled : Status::Failed};
    std::string file = dialog->process->output();
    // The dialog ends its output with a newline, which is not part of the file name.
    if (file.ends_with('\n')) file.pop_back();
    reading = inBackground([file] { return replyFor(readPhoto(file)); });
    return std::nullopt;
  };
}

Desktop::Errand LinuxDesktop::beginSaving(Bitmap picture) {
  // The picture is moved into the work, which thus needs nothing from the request and finishes
  // even if that is cancelled.
  return inBackground([picture = std::move(picture), album = pOptions.album] {
    return DesktopReply{addPhoto(picture, album) ? Status::Done : Status::Failed};
  });
}

Desktop::Errand LinuxDesktop::beginMail(const Mail& mail) {
  const bool attachmentMissing = mail.attachment && !gFiles->exists(*mail.attachment);
  // An address that starts with a dash would be read by xdg-email as an option.
  if (attachmentMissing || mail.to.starts_with('-')) return replyWith({Status::Failed});

  std::vector<std::string> command{"xdg-email", "--utf8"};
  const auto addOption = [&command](const char* name, const std::string& value) {
    if (!value.empty()) command.insert(command.end(), {name, value});
  };
  addOption("--subject", mail.subject);
  // A mail program can be handed only plain text.
  addOption("--body", mail.bodyIsHtml ? plainTextOf(mail.body) : mail.body);
  // The file was found to exist above, which is why its location is used without another check.
  if (mail.attachment) addOption("--attach", *gFiles->locate(*mail.attachment));
  // The address has no option name and comes after all the options.
  if (!mail.to.empty()) command.push_back(mail.to);
  return handOver(std::move(command));
}

Desktop::Errand LinuxDesktop::beginOpening(const std::string& url) {
  if (isLink(url)) return handOver({"xdg-open", url});
  trace("Refused to open {}", url);
  return replyWith({Status::Failed});
}

Desktop::Errand LinuxDesktop::inBackground(std::function<DesktopReply()> work) {
  // The last holder of an unfinished `std::async` future blocks until the work ends, so destroying
  // the desktop may wait for a photo or a save.
  const auto result = pWork.emplace_back(std::async(std::launch::async, [work = std::move(work)] {
    DesktopReply reply = work();
    // The decoders keep their last error by thread, and SDL frees that only for its own threads.
    SDL_TLSCleanup();
    return reply;
  }));
  return [result] { return isReady(result) ? std::optional(result.get()) : std::nullopt; };
}

Desktop::Errand LinuxDesktop::handOver(std::vector<std::string> arguments) {
  const auto process = start(std::move(arguments), Process::Output::Discarded);
  if (!process) return replyWith({Status::Unavailable});
  return [process]() -> std::optional<DesktopReply> {
    const auto status = process->poll();
    if (!status) return std::nullopt;
    // Done means that the program reported success, not that the user sent the mail.
    if (*status == 0) return DesktopReply{Status::Done};
    return DesktopReply{status == kNoProgramFound ? Status::Unavailable : Status::Failed};
  };
}

std::shared_ptr<Process> LinuxDesktop::start(std::vector<std::string> arguments,
                                             Process::Output output) {
  // Copied first, because the arguments are moved away before the trace line needs the name.
  const std::string program = arguments.front();
  auto process = Process::start(std::move(arguments), output);
  if (process) {
    pProcesses.push_back(process);
  } else {
    trace("Cannot start {}", program);
  }
  return process;
}
