/*
 * Names the axis along which a widget scrolls or slides.
 */
#pragma once

enum class Orientation { Horizontal, Vertical };
