#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/color.h"
#include "platform/display/geometry.h"

/// One element of an XML document: a name, attributes in order, children in order, and its text.
///
/// Nodes are always held by `shared_ptr`, so whatever is built from an element can keep it with
/// `shared_from_this`, even after the document has been replaced.
class XmlNode : public std::enable_shared_from_this<XmlNode> {
 public:
  struct Property {
    std::string name;
    std::string value;
  };

  static std::shared_ptr<XmlNode> newNode(std::string name);
  /// Frees a tree of any depth without recursion.
  ~XmlNode();
  /// A copy of the whole subtree.
  std::shared_ptr<XmlNode> clone() const;

  const std::string& name() const { return pName; }
  void setName(std::string name) { pName = std::move(name); }

  /// The element's own text, untrimmed; none when it holds nothing but whitespace.
  const std::optional<std::string>& value() const { return pValue; }
  void setValue(std::optional<std::string> value) { pValue = std::move(value); }

  // Children.

  const std::vector<std::shared_ptr<XmlNode>>& children() const { return pChildren; }
  std::size_t numChildren() const { return pChildren.size(); }
  /// The first child of that name, or null.
  XmlNode* child(std::string_view name) const;
  /// The children of that name in document order, be they none, one or many.
  std::vector<XmlNode*> children(std::string_view name) const;
  /// The same inside the child `list`, as in `listed("pages", "page")`; none without that child.
  std::vector<XmlNode*> listed(std::string_view list, std::string_view name) const;
  /// The value of the first child of that name.
  std::optional<std::string> childValue(std::string_view name) const;

  XmlNode& addChild(std::shared_ptr<XmlNode> child);
  /// A node that is not a child changes nothing.
  void removeChild(const XmlNode& child);

  /// The file that the element was read from; empty for one that was built in code.
  const std::string& source() const;
  /// Names the file of the element and of all inside it, for the trace lines of its readers.
  void setSource(const std::string& file);

  // Attributes. One that does not read as what is asked for counts as absent, and is traced once
  // as a bad resource, with the file and the attribute; an absent one is silent, as is one that
  // holds `kNoValue`.

  /// What the editor writes for a value that was cleared.
  static constexpr std::string_view kNoValue = "nil";

  const std::vector<Property>& properties() const { return pProperties; }
  std::size_t numProperties() const { return pProperties.size(); }
  std::optional<std::string> attribute(std::string_view name) const;
  std::string attribute(std::string_view name, std::string_view fallback) const;
  std::optional<float> number(std::string_view name) const;
  float number(std::string_view name, float fallback) const;
  /// A number without its fraction.
  std::optional<int> integer(std::string_view name) const;
  int integer(std::string_view name, int fallback) const;
  /// Whether the attribute reads as the number 1.
  bool flag(std::string_view name) const;
  std::optional<Color> color(std::string_view name) const;
  /// The colours of a comma-separated attribute, leaving out the pieces that spell none.
  std::vector<Color> colorList(std::string_view name) const;
  /// The numbers of a comma-separated attribute, in order, with `fallback` in the place of each
  /// piece that is not a number; none when the attribute is absent.
  std::vector<float> numberList(std::string_view name, float fallback = 0) const;
  /// `left` and `top`, each 0 when absent.
  Vec2 position() const;
  /// `width` and `height`, each 0 when absent.
  Vec2 size() const;

  /// Appends the attribute; one that is there already changes in place.
  void addProperty(std::string_view name, std::string value);
  /// The number is written in its shortest decimal form.
  void addProperty(std::string_view name, double value);
  void removeProperty(std::string_view name);

  /// Traces, once for each attribute, that its value cannot be read as `what`: "a number", say.
  void traceUnreadable(std::string_view name, std::string_view what) const;
  /// The same for a value that was read but lies outside what the reader can use.
  void traceOutOfRange(std::string_view name, float least, float most) const;

 private:
  /// Hands each comma-separated piece of an attribute to `read`, which tells whether it could
  /// read it. Gives whether all could be; an absent attribute has no pieces.
  bool readPieces(std::string_view name, const std::function<bool(const std::string&)>& read) const;
  /// How many attributes of an element are remembered as traced; those beyond are traced on
  /// every reading.
  static constexpr std::ptrdiff_t kTracedAttributes = 64;

  /// True the first time that the attribute is to be traced.
  bool firstTrace(std::string_view name) const;
  /// Where the element lies, for a trace line: its file, its name and its id.
  std::string whereabouts() const;

  std::string pName;
  std::optional<std::string> pValue;
  std::vector<Property> pProperties;
  std::vector<std::shared_ptr<XmlNode>> pChildren;
  std::shared_ptr<const std::string> pSource;
  /// The attributes, by their place, that were traced already; a reader may read one often.
  mutable std::uint64_t pTraced = 0;
};

/// The decimal number that a whole text spells, blanks around it aside. Anything beyond a billion
/// either way is none, so the result is finite and fits an `int`.
std::optional<float> toNumber(std::string_view text);

/// The colour that six hexadecimal digits spell; number signs are ignored.
std::optional<Color> toColor(std::string_view text);
