#pragma once

// The field positions of the records of the parts databases, named, so that the part's reader and
// writer, the database grid, the checks of delivered files and the component editors read one
// layout.

// The fields every part record starts with.
namespace PartRecord {
enum Field : int { Manufacturer = 0, PartNumber = 1, Description = 2, DimensionUnits = 3 };
} // namespace PartRecord

// A body tube record: the head, the unit of its dimensions, the dimensions and the material, then a
// reserved field, the mass unit and the mass, which a tube is written with (its mass follows from
// its material).
namespace BodyTubeRecord {
enum Field : int {
    LengthUnits = PartRecord::DimensionUnits,
    InnerDiameter = 4,
    OuterDiameter = 5,
    Length = 6,
    Material = 7,
    Reserved = 8,
    MassUnits = 9,
    Mass = 10,
};
} // namespace BodyTubeRecord
