/*
 * Checks the XML reader, the writer and the node tree between them. Trees are compared through
 * outline(), which does not use the writer, so an error there cannot hide itself. Fixed cases pin
 * down the dialect, and seeded random trees and damaged documents then go through the writer and
 * back. The last group reads typed attributes and looks at badResources, where a value that cannot
 * be read leaves its message.
 */
#include "util/xmlparser.h"

#include <fmt/core.h>

#include <functional>

#include "platform/system/nesting.h"
#include "platform/system/random.h"
#include "support/test.h"

namespace {

/// A tree on one line, made without the writer: name(key=text)[value]{children}.
std::string outline(const XmlNode& node) {
  std::string text = node.name();
  for (const auto& [name, value] : node.properties()) text += fmt::format("({}={})", name, value);
  if (node.value()) text += "[" + *node.value() + "]";
  // Recursive, so meant for shallow trees; the depth test counts its levels in a loop instead.
  for (const auto& child : node.children()) text += "{" + outline(*child) + "}";
  return text;
}

std::shared_ptr<XmlNode> parse(std::string_view text) {
  // Gives the first root element, and at() throws if there is none. The document is released on
  // return, so the node has to live on without it.
  return XmlParser::ParseXmlText(text)->children().at(0);
}

std::string randomText(Random& random) {
  // Markup, entities, halves of comments, a byte that is not valid UTF-8 and a zero byte. The last
  // needs the explicit length, as a plain literal would end before it.
  static const std::vector<std::string> kPieces = {
      "<",   ">",    "&",  "\"",    "'",     "/",    "=",
      " ",   "\n",   "\t", "&amp;", "&#65;", "<!--", "-->",
      "<b>", "</a>", "я",  "x",     "\xff",  "/>",   std::string(1, '\0')};
  std::string text;
  for (int i = random.between(0, 5); i > 0; --i) text += random.pick(kPieces);
  return text;
}

std::shared_ptr<XmlNode> randomTree(Random& random, int depth) {
  static const std::vector<std::string> kNames = {"a", "b", "item_2", "x:y"};
  auto node = XmlNode::newNode(random.pick(kNames));
  for (int i = random.between(0, 3); i > 0; --i) {
    node->addProperty(fmt::format("k{}", random.upTo(9)), randomText(random));
  }
  // The v keeps the value from being blank: the reader drops text that is all white space, and the
  // tree would not read back the same.
  if (random.upTo(2) == 1) node->setValue(randomText(random) + "v" + randomText(random));
  // The depth shrinks with each level, and at 0 there are no more children, which ends the
  // recursion.
  for (int i = random.between(0, depth); i > 0; --i) node->addChild(randomTree(random, depth - 1));
  return node;
}

void mangle(std::string& text, Random& random) {
  // The position may be the very end, where insert and erase are still valid and the replace below
  // appends.
  const int at = random.between(0, static_cast<int>(text.size()));
  switch (random.upTo(4)) {
    case 1: text.insert(at, randomText(random)); break;
    case 2: text.erase(at, random.upTo(8)); break;
    case 3: text.insert(at, text.substr(random.between(0, at), random.upTo(20))); break;
    default: text.replace(at, 1, 1, static_cast<char>(random.between(0, 255)));
  }
}

TEST(Xml, ReadsItsOwnLenientDialect) {
  // What the dialect does with odd input: text around children is joined; attributes with spaces
  // about the sign or without quotes are dropped; a prefix is cut from an attribute's name; a >
  // ends the tag even inside quotes; and elements inside a comment are read as elements. Entities
  // are decoded once, so &amp;lt; becomes &lt;, while unknown, unfinished or impossible ones stay
  // as written.
  const std::pair<const char*, const char*> cases[] = {
      {"<?xml version=\"1.0\"?><a>x<b/>y</a> tail", "a[xy]{b}"},
      {"<t>  word  </t>", "t[  word  ]"},
      {"<t> \t\r\n\v\f<u></u> </t>", "t{u}"},
      {R"(<a p='1' q = "2" r=3 xml:lang="en" s="it's t='4'"/>)", "a(p=1)(lang=en)(s=it's t='4')"},
      {R"(<a p="1>2">x</a>)", R"(a[2">x])"},
      {"<a>1 < 2</a>", "a[1 < 2]"},
      {"<a><!-- <b/> --><c/></a>", "a[<!--  -->]{b}{c}"},
      {"<a><b></c></a>", "a{b}"},
      {"<a p='&quot;&apos;'>&amp;lt; &lt;&gt; &copy; &</a>", "a(p=\"')[&lt; <> &copy; &]"},
      {"<a>&#65;&#x41;&#233;&#x44F;&#x20ac;&#x1F600;</a>", "a[AAéя€😀]"},
      {"<a>&#;&#x;&#65&#xD800;&#99999999999;</a>", "a[&#;&#x;&#65&#xD800;&#99999999999;]"},
  };
  for (const auto& [text, tree] : cases) EXPECT_EQ(outline(*parse(text)), tree);
}

TEST(Xml, NamesTheElementThatBreaksADocument) {
  using testing::StrEq;
  using testing::ThrowsMessage;
  // A closing tag closes the innermost open element whatever its name, as the a{b} case above
  // shows. Here </a> closes b, and a is the one left open.
  EXPECT_THAT([] { parse("<a><b></a>"); }, ThrowsMessage<XmlError>(StrEq("XmlParser: unclosed a")));
  EXPECT_THAT([] { parse("<a></a></b>"); },
              ThrowsMessage<XmlError>(StrEq("XmlParser: nothing to close with b")));
}

TEST(Xml, WritesAnEditedTreeInItsExactForm) {
  const auto original = parse(R"(<a p="1" q="2" r="3"><b>1</b><b>2</b><c><d> </d></c></a>)");
  const std::string before = outline(*original);
  const auto root = original->clone();
  // Removed and added again, p moves to the end, while q below is replaced in its place.
  root->removeProperty("p");
  root->addProperty("p", 0.1f);
  root->addProperty("q", "<\"'&>");
  root->removeChild(*root->child("b"));
  // This c belongs to the original and not to the clone, so nothing is removed and c is still
  // written.
  root->removeChild(*original->child("c"));
  root->child("c")->child("d")->addProperty("n", 12);
  EXPECT_EQ(XmlParser::toString(*root),
            "<?xml version=\"1.0\"?>\n<a q=\"&lt;&quot;'&amp;&gt;\" r=\"3\" p=\"0.1\">\n"
            "\t<b>2</b>\n\t<c>\n\t\t<d n=\"12\" />\n\t</c>\n</a>\n");
  // Edits to the clone must not reach the tree it was made from.
  EXPECT_EQ(outline(*original), before);
}

TEST(Xml, AnyTreeReadsBackAsWritten) {
  // A fixed seed gives the same trees on each run, so a failure can be repeated.
  Random random(1);
  for (int i = 0; i < 500; ++i) {
    const auto tree = randomTree(random, 3);
    ASSERT_EQ(outline(*parse(XmlParser::toString(*tree))), outline(*tree));
  }
}

TEST(Xml, AMangledDocumentIsRefusedOrElseSurvivesASave) {
  Random random(2);
  int refused = 0;
  constexpr int kDocuments = 3000;
  for (int i = 0; i < kDocuments; ++i) {
    std::string text = XmlParser::toString(*randomTree(random, 2));
    for (int times = random.upTo(4); times > 0; --times) mangle(text, random);
    // A buffer with nothing after it, so that the sanitizer sees a read past its end.
    const std::vector<char> bytes(text.begin(), text.end());
    std::shared_ptr<XmlNode> document;
    try {
      document = XmlParser::ParseXmlText({bytes.data(), bytes.size()});
    } catch (const XmlError&) {
      ++refused;
      continue;
    }
    for (const auto& root : document->children()) {
      // Whatever the reader accepted, it must write and read back unchanged.
      ASSERT_EQ(outline(*parse(XmlParser::toString(*root))), outline(*root)) << text;
    }
  }
  // Between 300 and 2700 of the 3000 must be refused, so that both outcomes are truly tried.
  EXPECT_GT(refused, kDocuments / 10);
  EXPECT_LT(refused, kDocuments * 9 / 10);
}

TEST(Xml, NoDepthOverflowsTheStackAndNoneBeyondTheDeepestIsRead) {
  // A tree that the editor builds may be of any depth; what a file holds is read only so deep,
  // since the readers of a tree may walk it by recursion.
  constexpr int kDepth = 100'000;
  const auto deep = XmlNode::newNode("a");
  XmlNode* inner = deep.get();
  // Built in a loop through the reference that addChild returns, as a recursive builder would
  // itself run out of stack.
  for (int i = 1; i < kDepth; ++i) inner = &inner->addChild(XmlNode::newNode("a"));
  // Copying, writing and later freeing these trees all happen at full depth, so recursion in one
  // of them would overflow here.
  const std::string text = XmlParser::toString(*deep->clone());
  // The declaration, the leaf, and two lines for each of the others.
  EXPECT_EQ(std::ranges::count(text, '\n'), 2 * kDepth);
  try {
    parse(text);
    ADD_FAILURE() << "read";
  } catch (const XmlError& error) {
    EXPECT_THAT(error.what(), HasSubstr("deeper than"));
  }

  std::string opening, closing;
  for (int i = 0; i < kDeepestNesting; ++i) {
    opening += "<a>";
    closing += "</a>";
  }
  const auto deepest = parse(opening + closing);
  int depth = 0;
  for (const XmlNode* node = deepest.get(); node; node = node->child("a")) ++depth;
  EXPECT_EQ(depth, kDeepestNesting);
  // The limit itself is still read; one more element around it is too deep.
  EXPECT_THROW(parse("<b>" + opening + closing + "</b>"), XmlError);
  EXPECT_THROW(parse(opening), XmlError);
}

TEST(Xml, ANodeOutlivesItsDocumentWithAllInsideIt) {
  // The rest of the tree is freed at the end of this statement, so b must own all that lies below
  // it.
  const auto kept = parse("<a><b><c><d/></c></b></a>")->child("b")->shared_from_this();
  EXPECT_EQ(outline(*kept), "b{c{d}}");
}

TEST(Xml, OnlyWholeFiniteNumbersAreNumbers) {
  EXPECT_EQ(toNumber(" -1.5\n"), -1.5f);
  EXPECT_EQ(toNumber("+2e2"), 200);
  // White space around a number and a leading plus are accepted, but 1e10 is refused although a
  // float could hold it.
  for (const char* text : {"", " ", "12px", "1 2", "+-1", "nan", "inf", "1e10", "1e99"}) {
    EXPECT_EQ(toNumber(text), std::nullopt) << text;
  }
}

TEST(Xml, AListOfColoursKeepsOnlyThePiecesThatAreColours) {
  // The empty piece, the word, the one with a leading space and the one of five digits are
  // dropped; a trailing # does no harm. An empty attribute and a missing one both give an empty
  // list.
  const auto node = parse(R"(<a c="#FF0000,,red, 00ff00,#0000ff#,12345" d=""/>)");
  EXPECT_THAT(node->colorList("c"),
              testing::ElementsAre(Color::hex(0xFF0000), Color::hex(0x0000FF)));
  EXPECT_TRUE(node->colorList("d").empty());
  EXPECT_TRUE(node->colorList("e").empty());
}

}  // namespace

namespace {

using XmlReading = PlatformTest;

TEST_F(XmlReading, AValueThatCannotBeReadIsTracedOnceWithItsFileAndAttribute) {
  addResource("layout.xml",
              R"(<layout><item id="ball" left="12" top="many" width="1e39" height="" )"
              R"(color="#00ff00" tint="green" shown="1" span="1,x,3" />)"
              R"(<item id="fine" left="-3.5" box="2, -4.5,0" /></layout>)");
  // Must stay alive to the end of the test, as ball and fine refer into it.
  const auto layout = XmlParser::loadElement("layout.xml", "layout");
  ASSERT_TRUE(layout);
  const XmlNode& ball = *layout->child("item");
  const XmlNode& fine = *layout->children("item").at(1);

  // An empty traced means that the read must leave no message; otherwise it is a part of the one
  // message expected.
  struct Case {
    std::function<bool()> read;
    std::string_view traced;
  };
  // A missing attribute gives the fallback in silence, while one that is there but unreadable
  // gives the fallback and a message. An empty text counts as unreadable.
  const Case cases[] = {
      {[&] { return ball.number("left") == 12; }, ""},
      {[&] { return ball.number("absent", 7) == 7; }, ""},
      {[&] { return !ball.color("absent"); }, ""},
      {[&] { return ball.flag("shown"); }, ""},
      {[&] { return ball.color("color").has_value(); }, ""},
      {[&] {
         return fine.position() == Vec2{-3.5f, 0};
       },
       ""},
      {[&] { return ball.number("top", 5) == 5; }, R"(<item id="ball"> has top="many")"},
      {[&] { return !ball.integer("width"); }, R"(width="1e39", which is not a number)"},
      {[&] {
         return ball.size() == Vec2{0, 0};
       },
       R"(height="", which is not a number)"},
      {[&] { return !ball.color("tint"); }, R"(tint="green", which is not a colour)"},
      {[&] {
         return fine.numberList("box") == std::vector<float>{2, -4.5f, 0};
       },
       ""},
      {[&] { return ball.numberList("absent").empty(); }, ""},
      {[&] {
         // The fallback replaces just the bad piece, so 1,x,3 becomes 1, -1, 3.
         return ball.numberList("span", -1) == std::vector<float>{1, -1, 3};
       },
       R"(span="1,x,3", which is not a list of numbers)"},
  };
  for (const Case& each : cases) {
    // Emptied for each case, so that a message from one is not counted for the next.
    badResources.clear();
    EXPECT_TRUE(each.read()) << each.traced;
    // A reader that reads the same attribute again, each frame say, adds nothing.
    each.read();
    if (each.traced.empty()) {
      EXPECT_THAT(badResources, IsEmpty());
    } else {
      EXPECT_THAT(badResources,
                  ElementsAre(testing::AllOf(HasSubstr("layout.xml"), HasSubstr(each.traced))));
    }
  }
  badResources.clear();
}

TEST_F(XmlReading, AValueChangedInPlaceIsTracedAfresh) {
  const auto node = XmlNode::newNode("item");
  node->addProperty("left", "many");
  EXPECT_EQ(node->number("left"), std::nullopt);
  // A message is given once for a value, and replacing the value allows a new one: many and more
  // make the two expected below.
  node->addProperty("left", "1");
  EXPECT_EQ(node->number("left"), 1);
  node->addProperty("left", "more");
  EXPECT_EQ(node->number("left"), std::nullopt);
  EXPECT_EQ(traced("which is not a number"), 2);
  badResources.clear();
}

}  // namespace
