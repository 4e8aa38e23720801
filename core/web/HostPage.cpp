/*
 * Forwards calls to whichever page is connected, or logs and drops them when there is none. One
 * pointer names the current page; a second slot owns the adapter that is made when a host link is
 * connected instead of a page object.
 */
#include "core/web/HostPage.h"

#include "engine/core/Debug.h"
#include "engine/io/HostLink.h"

namespace {

class LinkPage final : public IHostPage {
public:
    explicit LinkPage(engine::HostLink& link) : link_(link) {}
    void CallPageFunction(std::string_view function, const std::vector<std::string>& args) override {
        link_.CallPageFunction(function, args);
    }
    void EvaluateScript(std::string_view script) override { link_.EvaluateScript(script); }

private:
    // Held by reference, so the link must outlive the connection.
    engine::HostLink& link_;
};

IHostPage*& Current() {
    static IHostPage* page = nullptr;
    return page;
}

std::unique_ptr<LinkPage>& OwnedLink() {
    static std::unique_ptr<LinkPage> link;
    return link;
}

} // namespace

// Frees an adapter left from an earlier link; the page passed in stays the caller's.
void HostPage::Connect(IHostPage* page) {
    OwnedLink().reset();
    Current() = page;
}

void HostPage::Connect(engine::HostLink& link) {
    // The assignment destroys the previous adapter, so the current pointer must be set again right
    // after it.
    OwnedLink() = std::make_unique<LinkPage>(link);
    Current() = OwnedLink().get();
}

void HostPage::Disconnect() { Connect(static_cast<IHostPage*>(nullptr)); }

void HostPage::CallPageFunction(std::string_view function, const std::vector<std::string>& args) {
    if (IHostPage* page = Current())
        page->CallPageFunction(function, args);
    else
        engine::Debug::Log("Host page: no page connected; " + std::string(function) + " not called.");
}

void HostPage::EvaluateScript(std::string_view script) {
    if (IHostPage* page = Current())
        page->EvaluateScript(script);
    else
        engine::Debug::Log("Host page: no page connected; script not evaluated.");
}
