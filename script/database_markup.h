#pragma once
// The two written forms of the dump databases, each read in one pass over
// the text: every byte is looked at a bounded number of times, so the work
// grows with the text's size whatever it holds.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

// What a reading hands over, element by element. depth counts the elements
// around, the outermost one being at depth 1.
class MarkupReader {
public:
    virtual ~MarkupReader() = default;
    // An element's start with its attributes (XML values undecoded; in the
    // text form the block's plain pairs, which it hands over at its end).
    virtual void open(std::string_view name, const Attributes& attributes, int depth) = 0;
    virtual void close(std::string_view name, const Attributes& attributes, int depth) = 0;
    // A comment's text, inside the element at depth.
    virtual void comment(std::string_view /*text*/, int /*depth*/) {}
};

struct MarkupResult {
    bool ok = false;
    size_t pieces = 0;  // tags, comments and other markup, or pairs and blocks
    std::string why;    // when not ok
};

// XML: comments, CDATA sections, processing instructions and the DOCTYPE
// hold no elements. Stops with why at the first place that is not
// well-formed, at a text that ends inside an element, or after limit
// pieces of markup.
MarkupResult read_xml(std::string_view text, MarkupReader& reader, size_t limit);

// The clrmamepro text form: name ( key value key "text" key ( ... ) ).
// open() gets an empty list; close() the block's pairs.
MarkupResult read_text_form(std::string_view text, MarkupReader& reader, size_t limit);

// The first element's name of an XML start (after the declaration, the
// DOCTYPE and comments); empty when there is none.
std::string_view xml_root_name(std::string_view start);

// Whether a start is of the text form ("clrmamepro (").
bool is_text_form(std::string_view start);

// A value with XML's entities decoded; a character beyond one byte stays
// written out.
std::string decode_entities(std::string_view value);
