// Interface texts, in a file of their own: the 3D text header and the
// interface toolkit's header cannot be included together.
#include <gtest/gtest.h>

#include "core/FontsHandler.h"
#include "core/support/PipelineFixture.h"
#include "engine/ui/Graphic.h"

namespace {

using vqtest::PipelineTest;

TEST_F(PipelineTest, InterfaceTextsTakeTheFontColourButNotTheSize) {
    auto* ui = engine::GameObject::Create("UiText")->AddComponent<engine::Text>();
    ui->color = engine::Color::black;
    FontsHandler::Instance()->SetupTextField(*ui);
    EXPECT_EQ(ui->color, engine::Color::white);
    Send("EditSettings", R"({"strFontColor":"#ff0000","FontSize":5})");
    FontsHandler::Instance()->SetupTextField(*ui, 30);
    EXPECT_EQ(ui->color, engine::Color::red);
    EXPECT_EQ(ui->fontSize, 14);
}

} // namespace
