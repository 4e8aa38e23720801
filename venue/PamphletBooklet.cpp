/*
 * Turns pages by hiding the current one and showing its neighbour, wrapping at both ends. The page
 * count comes from the pages list, not from maxPage.
 */
#include "venue/PamphletBooklet.h"

VQ_DEFINE_TYPE(PamphletBooklet)

void PamphletBooklet::Register(engine::TypeInfo& type) {
    type.Field("currentPage", &PamphletBooklet::currentPage)
        .Field("maxPage", &PamphletBooklet::maxPage)
        .Field("isLocal", &PamphletBooklet::isLocal)
        .List("pages", &PamphletBooklet::pages)
        .Method("TurnPageRight", &PamphletBooklet::TurnPageRight)
        .Method("TurnPageLeft", &PamphletBooklet::TurnPageLeft)
        .Method("HidePamphlet", &PamphletBooklet::HidePamphlet);
}

// The page must be a valid index, as must currentPage. Hiding comes before showing, so a booklet
// with one page still ends up with it visible.
void PamphletBooklet::Show(int page) {
    if (pages.empty()) return;
    if (pages[currentPage]) pages[currentPage]->SetActive(false);
    currentPage = page;
    if (pages[currentPage]) pages[currentPage]->SetActive(true);
}

void PamphletBooklet::TurnPageRight() {
    if (pages.empty()) return;
    Show((currentPage + 1) % static_cast<int>(pages.size()));
}

void PamphletBooklet::TurnPageLeft() {
    if (pages.empty()) return;
    const int n = static_cast<int>(pages.size());
    // Adding n keeps the left operand of % from going negative: with 2 pages, page 0 gives (0 + 2
    // - 1) % 2 = 1.
    Show((currentPage + n - 1) % n);
}

void PamphletBooklet::HidePamphlet() {
    // A local booklet is only switched off, so it can be shown again; any other is destroyed.
    if (isLocal)
        gameObject()->SetActive(false);
    else
        engine::Object::Destroy(gameObject());
}
