/*
 * Forwards the configuration editor's capture call to the viewer through one object built on first
 * use.
 */
#include "service/master_captures.h"

#include "service/viewer_apply.h"

namespace {

class Master_Captures_Implementation final : public Master_Captures_Interface
{
public:
    // Without the leading :: this would call itself.
    void Viewer_Capture_RPM() override { ::Viewer_Capture_RPM(); }
};

} // namespace

Master_Captures_Interface &Master_Captures_Instance()
{
    static Master_Captures_Implementation implementation;
    return implementation;
}
