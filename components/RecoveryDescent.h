#pragma once

// Steady descent under a drag device, v = sqrt(2 m g / (rho Cd A)), in sea-level air.
namespace RecoveryDescent {

constexpr double twoG = 19.6133;        // 2 × 9.80665 m/s²
constexpr double airDensity = 1.225014; // kg/m³
constexpr double smallestDragProduct = 1e-6;
constexpr double fastestRate = 300; // m/s

// The rate (m/s) of a mass (kg) under a drag coefficient and drag area (m²), held within
// slowestRate..300 m/s; a drag product Cd·rho·A below 1e-6 counts as 1e-6, a mass below 0 as 0.
double steadyRate(double massKg, double dragCoefficient, double areaM2, double slowestRate);

} // namespace RecoveryDescent
