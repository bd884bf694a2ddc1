#pragma once
// The header members of the recording object: each forwards to the recording's header
// document (Cls_XML_header) with the same arguments and result and traps nothing, so a
// failure reaches the procedure that used the member. The typed members of the header's
// field table (Header_Fields.h) belong here beside the hand-written ones.
#include <string>

#include "header/Cls_XML_header.h"

template <class Recording>
class cls_AVI_handler_Header {
  public:
    // True when the header text loaded last names this product.
    bool is_Kestrova() const { return Header_Document().is_Kestrova(); }
    // The golf switch of the header document; it takes effect at the next new header.
    void Golfing(bool value) { Header_Document().Golfing(value); }

  protected:
    cls_AVI_handler_Header() = default;
    ~cls_AVI_handler_Header() = default;

    Cls_XML_header& Header_Document() const {
        return static_cast<const Recording&>(*this).XML_Header();
    }
};
