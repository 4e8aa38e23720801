#pragma once
// Static running state of the planning scene: units, user mode, dimension
// mode and shadows. Restored with every world reset.

enum class EUserModes { View = 0, Edit = 1, Print = 2, ImageScale = 3, EditJobsite = 4, SearchSetup = 5 };
enum class EWorldUnit { Foot = 0, Meter = 1 };
enum class EDimensionModes { None = 0, Obscurable = 1 };

struct GlobalSettings {
    static EWorldUnit currentWorldUnits;
    // Print until the user-mode handler applies its start mode. Any integer may be stored.
    static EUserModes currentUserMode;
    static EDimensionModes currentDimensionMode;
    static bool showShadows;
};
