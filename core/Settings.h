#pragma once
// The one application-settings record: 36 keys plus the two of the parameter
// base. The constructor sets nothing: every field starts zero, false or empty.
#include <string>

#include "core/SerializableVector.h"
#include "core/commands/AbstractParameter.h"

struct Settings : AbstractParameter {
    std::string Language;
    SerializableVector2 GridSize;
    bool CheckClearances = false;
    int Units = 0; // EWorldUnit: Foot 0, Meter 1
    int Ground = 0;
    int Sky = 0;
    std::string strFontColor; // "#" and six hex digits
    int FontType = 0;         // FontsHandler::EFontType
    float FontSize = 0;
    bool ShowGrid = false;
    bool ShowGridLabels = false;
    float GridSpacing = 0;
    bool ShowJobsiteOrigin = false;
    bool ShowJobsiteOriginY = false;
    int DimensionMode = 0; // EDimensionModes
    float Zoom = 0;
    bool Shadows = false;
    bool ShowAxes = false;
    int NumberFormat = 0;
    std::string LanguageCode;
    std::string sFeet;
    std::string sMeters;
    bool ShowJobsite = false;
    bool ShowCranes = false;
    bool HideArrows = false;
    bool HideLines = false;
    bool RemoveClearanceLines = false;
    std::string ClearanceLineColor;
    float ClearanceLineWidth = 0;
    std::string ClearanceTextColor;
    float ClearanceTextSize = 0;
    std::string DimensionLineColor;
    float DimensionLineWidth = 0;
    std::string DimensionTextColor;
    float DimensionTextSize = 0;
    bool IsCorporateAccount = false;

    VQ_RECORD(Settings, AbstractParameter)
    static void Fields(engine::RecordFields<Settings>& f);
};
