#pragma once
// Configuration values of this build for the about page.
#include <QStringView>

// The program's page on a social network, opened from the about page's icon.
inline constexpr QStringView SocialPageUrl = u"https://social.velmora.example/vlm";
