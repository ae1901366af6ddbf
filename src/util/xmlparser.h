#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/system/files.h"
#include "util/xmlnode.h"

/// A document with a stray end tag, an unclosed element, or elements nested deeper than
/// `kDeepestNesting`.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads and writes the small part of XML that our files use. Declarations and comments are not
/// markup to it, but text. A *document node* is a nameless node around the document element.
class XmlParser {
 public:
  /// The document node. Throws `XmlError`. Every document read comes through here.
  static std::shared_ptr<XmlNode> ParseXmlText(std::string_view text);
  /// The document node, or null, with a trace line, when the file cannot be read.
  /// Throws `XmlError`.
  static std::shared_ptr<XmlNode> loadFile(const Path& file);
  /// The document element of a file that ships with the app or a book. When it is missing or
  /// malformed, or is not called `name` though one is given, this gives null and traces a bad
  /// resource.
  static std::shared_ptr<XmlNode> loadElement(const Path& file, std::string_view name = {});

  /// The document element of a file that the app saved earlier, or null. A damaged file is set
  /// aside, so that the next save does not destroy what is left of it, and `setAsideAs`, when
  /// given, tells where it went.
  static std::shared_ptr<XmlNode> loadSavedElement(const Path& file, std::string_view name,
                                                   std::optional<Path>* setAsideAs = nullptr);

  /// A failure is also traced.
  static Outcome saveFile(std::string_view text, const Path& file);
  static Outcome saveXMLToFile(const XmlNode& node, const Path& file);

  /// An element and all inside it as a document, which reads back as the same tree.
  static std::string toString(const XmlNode& node);
  /// Replaces entities and character references.
  static std::string FromXmlString(std::string_view text);
};
