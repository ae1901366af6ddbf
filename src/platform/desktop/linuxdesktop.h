#pragma once

#include <future>

#include "platform/desktop/desktop.h"
#include "platform/desktop/process.h"

struct LinuxDesktopOptions {
  /// The folder that stands for the photo library when a picture is saved.
  std::string album;
  std::string deviceFolder = "/dev";
};

/// The real desktop: a Video4Linux camera, the default microphone, the file dialog of zenity or
/// kdialog, and the user's mail program and browser by way of xdg-email and xdg-open.
class LinuxDesktop final : public Desktop {
 public:
  explicit LinuxDesktop(LinuxDesktopOptions options) : pOptions(std::move(options)) {}

  bool hasCamera() const override;
  bool hasMicrophone() const override;
  std::unique_ptr<Recording> startRecording(const Path& file) override;
  bool hasPhotoLibrary() const override;
  void step() override;

 private:
  Errand beginTakingPhoto() override;
  Errand beginPickingPhoto() override;
  Errand beginSaving(Bitmap picture) override;
  Errand beginMail(const Mail& mail) override;
  Errand beginOpening(const std::string& url) override;

  Errand inBackground(std::function<DesktopReply()> work);
  /// Runs a program that may go on long after anyone waits for it.
  Errand handOver(std::vector<std::string> arguments);
  std::shared_ptr<Process> start(std::vector<std::string> arguments, Process::Output output);

  const LinuxDesktopOptions pOptions;
  // Both are kept until they end, so that dropping an errand neither waits nor leaves a zombie.
  std::vector<std::shared_future<DesktopReply>> pWork;
  std::vector<std::shared_ptr<Process>> pProcesses;
};
