/*
 * Declares a selecting command whose progress is polled through IsWaiting() and Selected(), and a
 * base class for commands that do no more than report a class name. The four small commands at the
 * end differ only in the name they pass to that base.
 */
#pragma once
// Waits for the object to select (ended once it is found; ID "0" at once); the
// selection step does nothing here. Undo cancels the wait.
#include <memory>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "planning/commands/ObjectWait.h"
#include "planning/records/ObjectCommandParameters.h"

class SelectObjectCommand : public AbstractCommand {
public:
    explicit SelectObjectCommand(std::shared_ptr<AbstractParameter> aParams);

    bool Execute() override;
    void Undo() override { mWait.Cancel(); }
    std::string_view CommandClass() const override { return "SelectObjectCommand"; }

    bool IsWaiting() const { return mWait.IsWaiting(); }
    engine::GameObject* Selected() const { return mSelected.get(); }

private:
    std::shared_ptr<SelectObjectParameter> mParams;
    engine::Ref<engine::GameObject> mSelected;
    // The callback handed to mWait captures this command and writes mSelected. Members are
    // destroyed in reverse order, so mWait, declared last, goes first while mSelected still
    // exists.
    ObjectWait mWait;
};

// Commands that keep their record and do nothing.
class InertCommand : public AbstractCommand {
public:
    InertCommand(std::shared_ptr<AbstractParameter> aParams, std::string_view commandClass)
        : AbstractCommand(std::move(aParams)), mClass(commandClass) {}
    std::string_view CommandClass() const override { return mClass; }

private:
    // A view, not a copy: the text passed in must outlive the command. The classes below pass
    // string literals, which last as long as the program.
    std::string_view mClass;
};

class SelectImageToScaleCommand : public InertCommand {
public:
    explicit SelectImageToScaleCommand(std::shared_ptr<AbstractParameter> p)
        : InertCommand(std::move(p), "SelectImageToScaleCommand") {}
};
class View2DObjectCommand : public InertCommand {
public:
    explicit View2DObjectCommand(std::shared_ptr<AbstractParameter> p)
        : InertCommand(std::move(p), "View2DObjectCommand") {}
};
class View3DObjectCommand : public InertCommand {
public:
    explicit View3DObjectCommand(std::shared_ptr<AbstractParameter> p)
        : InertCommand(std::move(p), "View3DObjectCommand") {}
};
// Nothing builds it.
class ShowJobsiteCommand : public InertCommand {
public:
    explicit ShowJobsiteCommand(std::shared_ptr<AbstractParameter> p)
        : InertCommand(std::move(p), "ShowJobsiteCommand") {}
};
