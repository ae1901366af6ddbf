#pragma once

#include "core/booksystem/sceneitems/imageitem.h"

/// The standard button: a picture with the press feedback, whose callback runs a moment after the
/// release so that the spring can be seen. A new press within that moment cancels it.
class ElasticButtonItem final : public ImageItem {
 public:
  ElasticButtonItem() : ImageItem("elasticbutton") {}

  void setCallback(Callback callback) { pCallback = std::move(callback); }

 private:
  void onBuild(const XmlNode& xml) override;
  void animationEnd() const;

  Callback pCallback;
  Ticket pTimer;
};
