#pragma once
// The crane components of the planning scene, as the core utilities see them:
// a crane root carries an ICraneLogic, a crane level an ICranePartLogic.

class ICraneLogic {
public:
    virtual ~ICraneLogic() = default;
};

class ICranePartLogic {
public:
    virtual ~ICranePartLogic() = default;
    // The level number of the crane level (16 is rigging and load; 0 and 1 the base).
    virtual int GetLevelNumber() const = 0;
    // Level 16 only: with cranes hidden the level moves under the jobsite root so loads stay visible.
    virtual void HandleLoadVisibility(bool showCranes) { (void)showCranes; }
};
