#include "engine/crawl/crawl_preferences.h"

#include "foundation/settings/preference_accessors.h"

bool GetGenerateLogPreference() { return IsPreferenceNotFalse("Generate Log"); }
bool GetAllowSecondaryDomainsPreference() { return IsPreferenceNotFalse("Allow Secondary Domains"); }
bool GetGrabOffsiteURLsPreference() { return IsPreferenceNotFalse("Grab Offsite URLs"); }
bool GetURLsFromDiskPreference() { return IsPreferenceNotFalse("Load URLs from disk"); }
