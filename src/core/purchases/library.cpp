/*
 * Keeps the registry of content packs in memory, mirrored from one small XML file per pack, and
 * tells listeners about additions, downloads and unpacking. Lasting changes go through write() and
 * then load(), which rebuilds pItems from the files; setItemStatus() changes memory alone, so its
 * effect ends with the next load(). Lookups read pItems only, so load() has to run before they can
 * find packs saved earlier. A fetched pack becomes Downloaded in concludeDownload() and Ready in
 * extractFileCallback().
 */
#include "core/purchases/library.h"

#include <map>

#include "platform/system/device.h"
#include "platform/system/network.h"
#include "platform/system/trace.h"
#include "util/globalfunctions.h"
#include "util/xmlparser.h"

Library* gLibrary = nullptr;

namespace {

using Status = Library::Status;
using Type = LibraryEvent::Type;

// These words are both written to the files and looked up when reading, so a renamed one would
// make saved entries unreadable, and load() would set their files aside.
const std::map<Status, std::string> kStatusNames = {{Status::NotDownloaded, "notdownloaded"},
                                                    {Status::Downloaded, "downloaded"},
                                                    {Status::Ready, "ready"}};

// Letters, digits, '_' and '-' leave no dot, separator or quote, so an id can stand in a file name
// and in an XML attribute as it is.
bool isPlainWord(const std::string& id) {
  return !id.empty() && std::ranges::all_of(id, [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

Path archiveOf(const std::string& id) { return inTemporary(id + ".zip"); }

std::optional<Library::Entry> entryOf(const XmlNode& item) {
  const std::string id = item.attribute("id", "");
  const auto status =
      std::ranges::find(kStatusNames, item.attribute("status"), [](auto& s) { return s.second; });
  const auto location = item.childValue("contenturl");
  // The name element must be there but may be empty; an unknown status word or a missing location
  // rejects the entry.
  if (!isPlainWord(id) || status == kStatusNames.end() || !item.child("itemname") || !location)
    return std::nullopt;
  return Library::Entry{id, status->first, item.childValue("itemname").value_or(""), *location};
}

}  // namespace

void Library::load() {
  // load() runs again after each successful write, so without clearing first each pack would be
  // listed twice.
  pItems.clear();
  for (const std::string& name : gFiles->list(inDocuments(""))) {
    if (name.find(".lib") == std::string::npos) continue;
    const auto item = XmlParser::loadSavedElement(inDocuments(name), "item");
    if (!item) continue;
    // An entry in another pack's file would be written over there, under its own name.
    const auto entry = entryOf(*item);
    // The search above accepts ".lib" anywhere in a name, while this needs an exact match:
    // "a.lib.bak" holding the entry of "a" is set aside.
    if (entry && name == entry->id + ".lib") {
      pItems.push_back(*entry);
    } else {
      if (entry) trace("[Library Module] {} holds the entry of {}", name, entry->id);
      gFiles->setAside(inDocuments(name));
    }
  }
}

Outcome Library::write(const Entry& entry) {
  static constexpr char kForm[] = R"(<?xml version="1.0"?>
<item id="{}" status="{}">
  <itemname>{}</itemname>
  <contenturl>{}</contenturl>
</item>)";
  // at() finds a word for each status, as the table covers all three; a new status needs its own
  // row there.
  return XmlParser::saveFile(
      fmt::format(kForm, entry.id, kStatusNames.at(entry.status), entry.name, entry.contenturl),
      inDocuments(entry.id + ".lib"));
}

void Library::add(const std::string& id, const std::string& name,
                  const std::string& contentLocation) {
  if (const auto known = getItem(id)) {
    // A pack that ships with the app is not played from nowhere.
    if (contentLocation != kEmbedded || isWhereItSays(*known))
      return trace("Item already in the library");
    trace("[Library Module] {} is not where its entry says, at {}: it is played as shipped", id,
          known->contenturl);
    // The old file has to be out of the way before a new one is written under the same name; if it
    // cannot be moved, the old entry stays.
    if (!gFiles->setAside(inDocuments(id + ".lib"))) return;
  }
  if (!isPlainWord(id)) return trace("Not an id for a pack: {}", id);
  // An embedded pack needs neither download nor unpacking, so it starts out ready.
  const Status status = contentLocation == kEmbedded ? Status::Ready : Status::NotDownloaded;
  if (!write({id, status, name, contentLocation})) return;
  // Reloading before the event lets listeners find the new pack at once. The event itself carries
  // no id.
  load();
  pEvents.emit({Type::Add});
}

bool Library::updateItemStatus(const std::string& id, Status status) {
  const auto entry = getItem(id);
  // Name and location are taken from the known entry, so the rewritten file differs in its status
  // only.
  if (!entry || !write({id, status, entry->name, entry->contenturl})) return false;
  load();
  return true;
}

void Library::setItemStatus(const std::string& id, Status status) {
  const auto entry = std::ranges::find(pItems, id, &Entry::id);
  if (entry != pItems.end()) entry->status = status;
}

// Returns a copy, which stays valid when load() clears and refills pItems.
std::optional<Library::Entry> Library::getItem(const std::string& id) const {
  const auto entry = std::ranges::find(pItems, id, &Entry::id);
  return entry == pItems.end() ? std::nullopt : std::optional(*entry);
}

std::optional<std::string> Library::getItemName(const std::string& id) const {
  const auto entry = getItem(id);
  return entry ? std::optional(entry->name) : std::nullopt;
}

std::optional<Status> Library::getItemStatus(const std::string& id) const {
  const auto entry = getItem(id);
  return entry ? std::optional(entry->status) : std::nullopt;
}

// Reads the directory anew on each call, and so also drops changes made in memory only.
std::size_t Library::getNumItems() {
  load();
  return pItems.size();
}

Directory Library::getItemDirectory(const std::string& id) const {
  const auto entry = getItem(id);
  // An unknown pack is answered like an embedded one, with the resource directory.
  return !entry || entry->contenturl == kEmbedded ? Directory::Resource : getLibraryBaseDirectory();
}

bool Library::isWhereItSays(const Entry& entry) {
  return entry.contenturl == kEmbedded || checkFileSystem(entry.id);
}

bool Library::checkFileSystem(const std::string& id) {
  // A marker file inside the pack's own folder stands for the whole pack; the other files are not
  // looked at.
  return fileExists(inDocuments(id + "/file.exists"));
}

void Library::downloadItem(const std::string& id) {
  const auto entry = getItem(id);
  if (!entry) {
    pEvents.emit({Type::DownloadError, id, "[Library Module] Item not found in library"});
    return;
  }
  // The entry is captured by value because pItems may be rebuilt while the download runs.
  gNetwork->download({entry->contenturl}, archiveOf(id), pScope,
                     [this, entry](const auto& report) { onDownloadReport(*entry, report); });
}

void Library::onDownloadReport(const Entry& entry, const DownloadReport& report) {
  // The event starts as DownloadStart and keeps that type unless the report is one of progress or
  // of the end.
  LibraryEvent event{.type = Type::DownloadStart, .id = entry.id, .itemPath = entry.contenturl};
  if (report.phase == DownloadReport::Phase::Progress) {
    event.type = Type::DownloadProgress;
    event.bytesTransferred = report.bytesTransferred;
    event.bytesEstimated = report.bytesEstimated;
  } else if (report.phase == DownloadReport::Phase::Ended) {
    // The status is saved before the event goes out, so a listener told of Download already finds
    // the pack marked as downloaded.
    event.errorString = concludeDownload(entry.id, report);
    event.type = event.errorString ? Type::DownloadError : Type::Download;
  }
  pEvents.emit(event);
}

std::optional<std::string> Library::concludeDownload(const std::string& id,
                                                     const DownloadReport& report) {
  using Failure = DownloadReport::Failure;
  if (report.failure == Failure::Connection) return "[Library Module] Cannot connect to server";
  if (report.failure == Failure::Status)
    return fmt::format("[Library Module] Server error {}", report.status);
  // The status changes only once the archive is saved. The message below therefore covers both a
  // file that was not saved and an entry that could not be rewritten.
  if (report.saved() && updateItemStatus(id, Status::Downloaded)) return std::nullopt;
  return "[Library Module] Error changing status.";
}

void Library::prepareBuiltInItem(const std::string& id) {
  const auto entry = getItem(id);
  if (!entry) return trace("Builtin Item doesn't exist");
  if (entry->contenturl == kEmbedded) return trace("Item is embedded. No need to build it in.");
  // A pack that is already unpacked is reported as extracted straight away, without copying its
  // archive again.
  if (checkFileSystem(id)) {
    pEvents.emit({Type::Extract, id});
  } else if (copyFile(entry->contenturl, archiveOf(id))) {
    extractItem(id);
  } else {
    // A failed copy is passed on as a failed unpacking, so listeners get an ExtractError for it
    // too.
    extractFileCallback(std::nullopt, id);
  }
}

void Library::extractFileCallback(const std::optional<std::vector<Path>>& unpacked,
                                  const std::string& id) {
  const auto fail = [&](const char* message) { pEvents.emit({Type::ExtractError, id, message}); };
  if (!unpacked) return fail("[Library Module] Error extracting file. Check if file exists.");
  // The archive is removed only after this has succeeded, so a failure here leaves it in the
  // temporary directory.
  if (!updateItemStatus(id, Status::Ready))
    return fail("[Library Module] Error changing library item status.");
  if (gDevice->info.platformName != "Android") {
    for (const Path& file : *unpacked) gFiles->excludeFromBackup(file);
  }
  gFiles->remove(archiveOf(id));
  pEvents.emit({Type::Extract, id});
}
