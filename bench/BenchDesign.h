#pragma once

#include <QString>

class CRocket;

// A three-stage design of 200 parts: a nose cone and a transition, and 22 body sections, each a
// body tube holding fins, a launch lug, a motor mount with two centering rings, a payload, a
// parachute and a streamer.
namespace benchdesign {

constexpr int kPartCount = 200;

void build(CRocket &rocket);
// Builds the design and saves it; false with the reason in errorText.
bool save(const QString &path, QString &errorText);

} // namespace benchdesign
