#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/system/path.h"
#include "platform/time/scope.h"

/// A mail for the user to look over and send. Any of it may be left out.
struct Mail {
  std::string to;
  std::string subject;
  std::string body;
  bool bodyIsHtml = false;
  std::optional<Path> attachment;
};

struct DesktopReply {
  enum class Status {
    Done,
    /// The user thought better of it.
    Cancelled,
    /// This machine has no such facility.
    Unavailable,
    Failed,
  };

  bool done() const { return status == Status::Done; }
  /// Whether the user asked for something and did not get it.
  bool wentWrong() const { return status == Status::Unavailable || status == Status::Failed; }

  Status status = Status::Done;
  /// The photo that was taken or picked.
  Bitmap photo;
};

/// What the microphone hears, from its start until `stop`. Dropping it unstopped writes nothing.
class Recording {
 public:
  virtual ~Recording() = default;
  /// Call in every step, so that nothing heard is lost.
  virtual void listen() = 0;
  /// Ends it, and writes what was heard into its file. False when nothing could be written.
  virtual bool stop() = 0;
};

/// What the app asks of the machine's camera and of other programs. Nothing here waits: every
/// request is answered once, in a later step, unless it is cancelled first. Cancelling gives up a
/// photo, but closes no browser or mail and loses no picture that is being saved.
class Desktop {
 public:
  using Listener = std::function<void(const DesktopReply&)>;

  virtual ~Desktop() = default;

  virtual bool hasCamera() const = 0;
  virtual bool hasMicrophone() const = 0;
  /// Whether there is a way to pick a photo.
  virtual bool hasPhotoLibrary() const = 0;

  /// With the camera that faces the user.
  Ticket takePhoto(Scope& scope, Listener listener);
  Ticket pickPhoto(Scope& scope, Listener listener);
  Ticket saveToPhotoLibrary(Bitmap picture, Scope& scope, Listener listener);
  Ticket composeMail(const Mail& mail, Scope& scope, Listener listener);
  /// A web page, or a store's page of an app.
  Ticket openLink(const std::string& url, Scope& scope, Listener listener);
  /// Starts to record into the file, which an earlier recording may have left. Null when there
  /// is no microphone or it cannot be opened.
  virtual std::unique_ptr<Recording> startRecording(const Path& file) = 0;

  virtual void step();
  /// Whether one of the app's own requests is under way, or ended a moment ago: the camera, a
  /// file chooser or a mail program may then hide the app's window without the user leaving it.
  bool busy() const;

 protected:
  /// A request under way. It is asked in every step until it replies, and then dropped; it is
  /// also dropped when the request is cancelled.
  using Errand = std::function<std::optional<DesktopReply>()>;

  static Errand replyWith(DesktopReply reply);

 private:
  struct Request;

  virtual Errand beginTakingPhoto() = 0;
  virtual Errand beginPickingPhoto() = 0;
  virtual Errand beginSaving(Bitmap picture) = 0;
  virtual Errand beginMail(const Mail& mail) = 0;
  virtual Errand beginOpening(const std::string& url) = 0;

  Ticket follow(Errand errand, Scope& scope, Listener listener);

  std::vector<std::shared_ptr<Request>> pRequests;
  std::optional<Milliseconds> pLastReply;
};

extern Desktop* gDesktop;
