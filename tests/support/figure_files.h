// Reading back the figures the tests write: the pixel size of a PNG from
// its header, and the texts of an SVG through a real XML parser (a document
// that does not parse fails the test).
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <utility>
#include <vector>

namespace plots {

// Width and height from the IHDR chunk; (0, 0) when it is not a PNG.
inline std::pair<int, int> png_size(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) {
    return {0, 0};
  }
  auto be32 = [&png](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      v = v * 256 + static_cast<unsigned char>(png[at + i]);
    }
    return v;
  };
  return {be32(16), be32(20)};
}

// Every <text> of the SVG in document order.
inline std::vector<std::string> svg_texts(const std::string& svg) {
  std::vector<std::string> texts;
  xmlDocPtr doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "figure.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) {
    ADD_FAILURE() << "the SVG does not parse as XML";
    return texts;
  }
  xmlXPathContextPtr xpath = xmlXPathNewContext(doc);
  xmlXPathRegisterNs(xpath, BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
  xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST "//s:text", xpath);
  if (found != nullptr && found->nodesetval != nullptr) {
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      texts.emplace_back(reinterpret_cast<const char*>(content));
      xmlFree(content);
    }
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(xpath);
  xmlFreeDoc(doc);
  return texts;
}

}  // namespace plots
