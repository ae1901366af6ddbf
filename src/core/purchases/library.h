#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "platform/time/scope.h"

struct DownloadReport;

struct LibraryEvent {
  enum class Type {
    Add,
    DownloadStart,
    DownloadProgress,
    Download,
    DownloadError,
    Extract,
    ExtractError
  };

  Type type;
  std::string id;
  std::optional<std::string> errorString;
  /// The archive's address, in reports of a download.
  std::string itemPath;
  std::int64_t bytesTransferred = 0;
  std::int64_t bytesEstimated = 0;
};

/// The registry of content packs, which tells where each pack's files lie. Each entry is a small
/// file "<id>.lib" in the documents directory.
class Library final {
 public:
  /// The location of a pack that ships in the resource directory.
  static constexpr char kEmbedded[] = "embedded";

  enum class Status { NotDownloaded, Downloaded, Ready };

  struct Entry {
    std::string id;
    Status status;
    std::string name;
    /// `kEmbedded`, or where the pack's archive is.
    std::string contenturl;
  };

  void load();
  /// A pack that is known already stays as it is, unless it is given as embedded and its entry
  /// points where its files are not: then that entry is set aside and the pack is registered
  /// anew. An id is a plain word, since it names files.
  void add(const std::string& id, const std::string& name,
           const std::string& contentLocation = kEmbedded);
  /// False for an unknown pack, and when its file cannot be written.
  bool updateItemStatus(const std::string& id, Status status);
  /// In memory only.
  void setItemStatus(const std::string& id, Status status);

  std::optional<Entry> getItem(const std::string& id) const;
  std::optional<std::string> getItemName(const std::string& id) const;
  std::optional<Status> getItemStatus(const std::string& id) const;
  /// Loads first.
  std::size_t getNumItems();
  Directory getItemDirectory(const std::string& id) const;
  static Directory getLibraryBaseDirectory() { return Directory::Documents; }
  /// Whether the pack has been unpacked.
  static bool checkFileSystem(const std::string& id);
  /// Whether the pack's files are where its entry says: in the app, or unpacked.
  static bool isWhereItSays(const Entry& entry);

  /// Fetches the pack's archive into the temporary directory as "<id>.zip", and tells `events`.
  void downloadItem(const std::string& id);
  /// For a pack whose archive ships in the resource directory.
  void prepareBuiltInItem(const std::string& id);
  /// No pack of this app is an archive, so nothing unpacks one. Whatever does must end with
  /// `extractFileCallback`.
  void extractItem(const std::string& /*id*/) {}
  /// `unpacked` is none when unpacking failed.
  void extractFileCallback(const std::optional<std::vector<Path>>& unpacked, const std::string& id);

  Signal<void(const LibraryEvent&)>& events() { return pEvents; }

 private:
  static Outcome write(const Entry& entry);
  void onDownloadReport(const Entry& entry, const DownloadReport& report);
  /// The message for a download that has ended badly; else marks the pack as downloaded.
  std::optional<std::string> concludeDownload(const std::string& id, const DownloadReport& report);

  std::vector<Entry> pItems;
  Signal<void(const LibraryEvent&)> pEvents;
  Scope pScope;
};

extern Library* gLibrary;
