#pragma once

#include <string>

#include "platform/display/text.h"
#include "util/xmlnode.h"

/// `style` with what the element's `font`, `fontsize`, `color`, `align` and `width` change in it.
TextStyle readTextStyle(const XmlNode& element, TextStyle style = {});

/// The element's translation for the current language, each "{linebreak}" made a line break.
std::string readParagraph(const XmlNode& element);
