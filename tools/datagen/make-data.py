#!/usr/bin/env python3
"""Writes 20 of the data files an installation brings into data/ of the source tree: the motor
files, the motor vendor list, the material database and parts catalogues, and the launch sites. The
help pages, the marker pictures, the version stamp and the example designs are kept otherwise.

    tools/datagen/make-data.py [output folder]

Every maker, product, club and place here is made up. The motors come from motors.csv; each thrust
curve is made by `thrust_curve` below: a rise from ignition to a spike, a straight grain phase
(regressive, neutral or progressive) and a tail-off to zero at the burn time, scaled so that its
trapezoid integral from (0, 0) equals the motor's total impulse. The catalogue parts, materials and
launch sites are the tables of this file.
"""

import csv
import math
import os
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
G0 = 9.80665

VENDORS = [
    ("TLW", ["Tallowmere Propulsion", "Tallowmere"]),
    ("EHW", ["Emberhollow Rocket Works", "Emberhollow"]),
    ("QFA", ["Quillfeather Aerospace", "Quillfeather"]),
]

# propellant kind: (specific impulse s, propellant share of the loaded mass, spike over the grain)
PROPELLANTS = {"powder": (82.0, 0.46, 1.9), "composite": (188.0, 0.52, 1.25)}
RELOAD_SHARE = 0.58
GRAINS = {"regressive": (1.3, 0.7), "neutral": (1.0, 1.0), "progressive": (0.8, 1.2)}

# Fractions of the burn time at which the curve has a point, and the shape there.
GRAIN_POINTS = [0.12, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.88]


def fmt(value, decimals):
    text = f"{value:.{decimals}f}".rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def thrust_curve(impulse, burn_time, grain, spike):
    start, end = GRAINS[grain]
    level = lambda x: start + (end - start) * (x - 0.12) / (0.88 - 0.12)
    shape = [(0.03, level(0.12) * spike), (0.07, level(0.12) * (1 + (spike - 1) * 0.4))]
    shape += [(x, level(x)) for x in GRAIN_POINTS]
    shape += [(0.93, level(0.88) * 0.55), (0.97, level(0.88) * 0.18), (1.0, 0.0)]
    points = [(x * burn_time, f) for x, f in shape]
    raw = trapezoid(points)
    points = [(t, f * impulse / raw) for t, f in points]
    # Rounded as written; the stated impulse is that of the rounded curve.
    return [(round(t, 4), round(f, 3)) for t, f in points]


def trapezoid(points):
    total, t0, f0 = 0.0, 0.0, 0.0
    for t, f in points:
        total += (f0 + f) * (t - t0) / 2
        t0, f0 = t, f
    return total


def motor_class(impulse):
    letters = "ABCDEFGHIJKLMNO"
    if impulse <= 0.625:
        return "1/4A"
    if impulse <= 1.25:
        return "1/2A"
    return letters[max(0, math.ceil(math.log2(impulse / 2.5)))]


USED_CODES = set()


def unique_code(code):
    candidate, suffix = code, 1
    while candidate in USED_CODES:
        suffix += 1
        candidate = f"{code}{suffix}"
    USED_CODES.add(candidate)
    return candidate


def motor_xml(row):
    maker, prefix, dia, length, impulse, burn, grain, kind, mtype, delays = row
    dia, length, impulse, burn = float(dia), float(length), float(impulse), float(burn)
    isp, share, spike = PROPELLANTS[kind]
    if mtype == "reloadable":
        share = RELOAD_SHARE
    points = thrust_curve(impulse, burn, grain, spike)
    itot = trapezoid(points)
    prop_g = itot / (isp * G0) * 1000
    init_g = prop_g / share
    avg = itot / burn
    peak = max(f for _, f in points)
    code = unique_code(f"{prefix}-{motor_class(itot)}{round(avg)}{grain[0].upper()}")
    attrs = [
        ("mfg", maker), ("code", code), ("Type", mtype), ("dia", fmt(dia, 1)), ("len", fmt(length, 1)),
        ("initWt", fmt(init_g, 2)), ("propWt", fmt(prop_g, 2)), ("delays", delays.replace("-", ",")),
        ("auto-calc-mass", "1"), ("auto-calc-cg", "1"), ("avgThrust", fmt(avg, 3)),
        ("peakThrust", fmt(peak, 3)), ("throatDia", "0"), ("exitDia", "0"), ("Itot", fmt(itot, 3)),
        ("burn-time", fmt(burn, 4)), ("massFrac", fmt(100 * prop_g / init_g, 2)),
        ("Isp", fmt(isp, 1)),
    ]
    comment = (f"{motor_class(itot)} class, {grain} grain, {kind} propellant. "
               "An invented motor for trying the program, not a real product.")
    lines = ["    <engine " + " ".join(f"{k}={quoteattr(v)}" for k, v in attrs) + ">",
             f"      <comments>{comment}</comments>", "      <data>"]
    impulse_so_far, t0, f0 = 0.0, 0.0, 0.0
    for t, f in points:
        impulse_so_far += (f0 + f) * (t - t0) / 2
        t0, f0 = t, f
        mass = prop_g * (1 - impulse_so_far / itot)
        lines.append(f'        <eng-data t="{fmt(t, 4)}" f="{fmt(f, 3)}" m="{fmt(mass, 3)}" '
                     f'cg="{fmt(length / 2, 2)}"/>')
    lines += ["      </data>", "    </engine>"]
    return maker, "\n".join(lines)


def write_motors(out):
    by_maker = {}
    with open(os.path.join(HERE, "motors.csv"), newline="") as f:
        for row in csv.reader(line for line in f if not line.startswith("#")):
            maker, xml = motor_xml(row)
            by_maker.setdefault(maker, []).append(xml)
    names = {code: names[0].split()[0] for code, names in VENDORS}
    for maker, engines in by_maker.items():
        text = "<engine-database>\n  <engine-list>\n" + "\n".join(engines) + "\n  </engine-list>\n</engine-database>\n"
        write(out, f"{names[maker]}.oxe", text)
    write(out, "EngineVendors.dat",
          "Code\tNames\n" + "".join(f"{code}\t{','.join(n)}\n" for code, n in VENDORS))


# name, unit, density, fixed dimension (kind, mm) or None, suitable for (letters below)
# b body tube, f fins, l launch lug, s shock cord, n nose cone, p parachute, t streamer,
# r transition, g ring, h bulkhead, e engine block, v sleeve, c tube coupler
MATERIALS = [
    ("ABS plastic", "kg/m3", 1050, None, "bfnrghev"),
    ("Acrylic", "kg/m3", 1190, None, "bfnr"),
    ("Aluminium", "kg/m3", 2700, None, "bfnrghevc"),
    ("Aramid cloth", "g/cm2", 0.017, ("Thickness", 0.25), "p"),
    ("Aramid cord 1.5 mm", "g/mm", 0.0012, ("Diameter", 1.5), "s"),
    ("Aramid tubular cord 6 mm", "g/mm", 0.012, ("Diameter", 6.0), "s"),
    ("Balsa", "kg/m3", 160, None, "fnrghe"),
    ("Basswood", "kg/m3", 420, None, "fnrgh"),
    ("Birch plywood", "kg/m3", 680, None, "fghe"),
    ("Brass", "kg/m3", 8500, None, "h"),
    ("Carbon fibre", "kg/m3", 1600, None, "bfnrghvc"),
    ("Cardboard", "kg/m3", 680, None, "bglhevc"),
    ("Copper", "kg/m3", 8960, None, ""),
    ("Cork", "kg/m3", 240, None, "h"),
    ("Cotton cloth", "g/cm2", 0.012, ("Thickness", 0.3), "pt"),
    ("Cotton thread", "g/mm", 0.0003, ("Diameter", 0.5), "s"),
    ("Crepe paper", "g/cm2", 0.0035, ("Thickness", 0.08), "t"),
    ("Depron foam", "kg/m3", 40, None, "f"),
    ("Elastic cord 3 mm", "g/mm", 0.0025, ("Diameter", 3.0), "s"),
    ("Elastic flat cord 6 mm", "g/mm", 0.004, ("Thickness", 1.0), "s"),
    ("Epoxy resin", "kg/m3", 1150, None, ""),
    ("Expanded polystyrene", "kg/m3", 20, None, "n"),
    ("Extruded polystyrene foam", "kg/m3", 35, None, "fn"),
    ("Fibreglass", "kg/m3", 1850, None, "bfnrghevc"),
    ("Fibreglass cloth", "g/cm2", 0.02, ("Thickness", 0.2), ""),
    ("Kraft paper", "kg/m3", 800, None, "blvc"),
    ("Lead", "kg/m3", 11340, None, ""),
    ("Lite plywood", "kg/m3", 450, None, "fghe"),
    ("Magnesium", "kg/m3", 1740, None, "f"),
    ("Maple", "kg/m3", 705, None, "fnrgh"),
    ("Modelling clay", "kg/m3", 1800, None, ""),
    ("Nylon", "kg/m3", 1140, None, "lnrg"),
    ("Nylon shroud line", "g/mm", 0.0006, ("Diameter", 1.0), "s"),
    ("Nylon tubular strap 12 mm", "g/mm", 0.018, ("Thickness", 1.5), "s"),
    ("Phenolic", "kg/m3", 1350, None, "bnrvc"),
    ("Pine", "kg/m3", 510, None, "fnrgh"),
    ("Plastic (PLA print)", "kg/m3", 1240, None, "bfnrghe"),
    ("Polycarbonate", "kg/m3", 1200, None, "bnr"),
    ("Polyester film", "g/cm2", 0.0035, ("Thickness", 0.025), "pt"),
    ("Polyester thread", "g/mm", 0.0002, ("Diameter", 0.3), "s"),
    ("Polyethylene", "kg/m3", 950, None, "nr"),
    ("Polyethylene sheet", "g/cm2", 0.0023, ("Thickness", 0.025), "pt"),
    ("Polypropylene", "kg/m3", 905, None, "nr"),
    ("Polystyrene", "kg/m3", 1050, None, "fnr"),
    ("PVC", "kg/m3", 1400, None, "bl"),
    ("Rip-stop nylon", "g/cm2", 0.0067, ("Thickness", 0.08), "pt"),
    ("Rubber", "kg/m3", 1100, None, ""),
    ("Silk", "g/cm2", 0.0045, ("Thickness", 0.07), "pt"),
    ("Spruce", "kg/m3", 450, None, "fgh"),
    ("Steel", "kg/m3", 7850, None, "h"),
    ("Steel cable 1.5 mm", "g/mm", 0.009, ("Diameter", 1.5), "s"),
    ("Tissue paper", "g/cm2", 0.0017, ("Thickness", 0.04), "t"),
    ("Titanium", "kg/m3", 4500, None, ""),
]
USE_LETTERS = "bflsnptrghevc"


def write_materials(out):
    header = ["Name", "Units", "Density", "", "", "", "Rocketry", "BodyTube", "FinSet", "LaunchLug",
              "ShockCord", "NoseCone", "Parachute", "Streamer", "Transition", "Ring", "Bulkhead",
              "EngineBlock", "Sleeve", "TubeCoupler"] + [""] * 7 + ["FixedDimension", "FixedUnits", "FixedValue"]
    rows = [header]
    for name, unit, density, fixed, uses in sorted(MATERIALS):
        row = [name, unit, fmt(density, 6), "", "", "", "Y"]
        row += ["Y" if letter in uses else "N" for letter in USE_LETTERS]
        row += [""] * 7
        row += [fixed[0], "mm", fmt(fixed[1], 3)] if fixed else ["None", "mm", "0"]
        rows.append(row)
    write_csv(out, "MATERIAL.CSV", rows)


PART_MAKERS = {"HBS": "Hollowbrook Hobby Supply", "CVA": "Cindervale Airframes", "MFM": "Marrowfield Models"}

# Paper motor tubes: motor size, ID, OD.
MOTOR_TUBES = [(13, 13.2, 14.0), (18, 18.0, 18.7), (24, 24.1, 25.1), (29, 29.0, 30.4), (38, 38.3, 40.0),
               (54, 54.0, 56.4), (75, 75.2, 78.5), (98, 98.2, 102.0)]
# Airframes: ID, OD, maker, material, lengths.
AIRFRAMES = [
    (18.0, 18.7, "HBS", "Kraft paper", (305, 457)),
    (24.1, 24.8, "HBS", "Kraft paper", (305, 457, 610)),
    (32.6, 33.7, "HBS", "Kraft paper", (457, 610)),
    (40.5, 41.6, "HBS", "Kraft paper", (457, 610, 915)),
    (48.4, 49.5, "HBS", "Kraft paper", (610, 915)),
    (54.0, 56.4, "CVA", "Phenolic", (610, 915, 1220)),
    (64.1, 66.0, "CVA", "Phenolic", (610, 915, 1220)),
    (75.2, 78.5, "CVA", "Fibreglass", (610, 915, 1220)),
    (98.2, 102.0, "CVA", "Fibreglass", (610, 915, 1220)),
    (126.0, 130.0, "CVA", "Fibreglass", (915, 1220)),
    (155.6, 160.0, "CVA", "Fibreglass", (915, 1220, 1520)),
]


def parts_row(maker, number, description, fields):
    """A parts record: maker, number, description, "mm" and the kind's fields from 4 on."""
    row = [maker, number, description, "mm"]
    for index, value in sorted(fields.items()):
        while len(row) < index:
            row.append("")
        row.append(value)
    return row


def write_parts(out, name, header, rows):
    rows.sort(key=lambda r: (r[0], r[1]))
    write_csv(out, name, [header] + rows)


def tube_rows():
    tubes, mounts, couplers = [], [], []
    for size, tid, od in MOTOR_TUBES:
        for length in (70, 114, 229, 457) if size < 38 else (229, 457, 610):
            if length < 114 and size > 24:
                continue
            row = parts_row("HBS", f"MT{size:03d}-{length:04d}", f"{size} mm motor tube {length} mm",
                            {4: fmt(tid, 2), 5: fmt(od, 2), 6: fmt(length, 1), 7: "Kraft paper", 8: "0", 9: "g", 10: "0"})
            mounts.append(row)
            tubes.append(row)
    for tid, od, maker, material, lengths in AIRFRAMES:
        for length in lengths:
            tubes.append(parts_row(maker, f"AF{od:05.1f}-{length:04d}", f"{od:g} mm airframe {length} mm {material.lower()}",
                                   {4: fmt(tid, 2), 5: fmt(od, 2), 6: fmt(length, 1), 7: material, 8: "0", 9: "g", 10: "0"}))
        wall = 0.6 if od < 60 else 1.6
        couplers.append(parts_row(maker, f"CP{od:05.1f}", f"Coupler for {od:g} mm airframe",
                                  {4: fmt(tid - 2 * wall, 2), 5: fmt(tid, 2), 6: fmt(max(2 * od, 50), 1),
                                   7: material, 8: "0", 9: "g", 10: "0", 11: "N"}))
    for size, tid, od in MOTOR_TUBES[:4]:
        couplers.append(parts_row("HBS", f"CM{size:03d}", f"Coupler for {size} mm motor tube",
                                  {4: fmt(tid - 1.2, 2), 5: fmt(tid, 2), 6: fmt(max(2 * od, 50), 1),
                                   7: "Kraft paper", 8: "0", 9: "g", 10: "0", 11: "N"}))
    return tubes, mounts, couplers


def ring_rows():
    rings, bulkheads, blocks = [], [], []
    for size, _, mod in MOTOR_TUBES:
        for tid, od, maker, _, _ in AIRFRAMES:
            if tid - mod < 4 or tid > 4 * mod:
                continue
            material = "Birch plywood" if tid > 45 else "Cardboard"
            thick = 6.0 if tid > 90 else 3.0 if tid > 45 else 1.5
            rings.append(parts_row(maker, f"CR{size:03d}-{od:05.1f}", f"Ring {size} mm motor tube to {od:g} mm airframe",
                                   {4: fmt(mod, 2), 5: fmt(tid, 2), 6: fmt(thick, 1), 7: material, 8: "0", 9: "g", 10: "0", 11: "N"}))
    for tid, od, maker, _, _ in AIRFRAMES:
        material = "Birch plywood" if tid > 45 else "Balsa"
        thick = 6.0 if tid > 90 else 3.0 if tid > 45 else 6.0
        bulkheads.append(parts_row(maker, f"BH{od:05.1f}", f"Bulkhead for {od:g} mm airframe",
                                   {4: "0", 5: fmt(tid, 2), 6: fmt(thick, 1), 7: material, 8: "0", 9: "g", 10: "0", 11: "N"}))
    for size, tid, _ in MOTOR_TUBES[:5]:
        blocks.append(parts_row("HBS", f"EB{size:03d}", f"Motor block for {size} mm motor tube",
                                {4: fmt(tid - 5, 2), 5: fmt(tid, 2), 6: "6", 7: "Cardboard", 8: "0", 9: "g", 10: "0", 11: "N"}))
    return rings, bulkheads, blocks


NOSE_SHAPES = [(0, 0.0, "conical"), (1, 0.0, "ogive"), (2, 0.0, "parabolic"), (3, 0.0, "elliptical"),
               (4, 0.5, "power series"), (5, 0.75, "parabolic series"), (6, 0.0, "Sears-Haack"),
               (7, 0.0, "secant ogive")]


def nose_rows():
    rows = []
    for i, (tid, od, maker, material, _) in enumerate(AIRFRAMES):
        for j, ratio in enumerate((3.0, 5.0)):
            shape, param, shape_name = NOSE_SHAPES[(2 * i + j) % len(NOSE_SHAPES)]
            if od < 30:
                construction, nose_material, wall = "0", "Balsa", 0.0
            elif od < 60:
                construction, nose_material, wall = "1", "Polystyrene", 1.5
            else:
                construction, nose_material, wall = "1", "Fibreglass", 2.0
            length = round(od * ratio)
            rows.append(parts_row(maker, f"NC{od:05.1f}-{j + 1}", f"{od:g} mm {shape_name} nose {length} mm",
                                  {4: fmt(length, 1), 5: fmt(od, 2), 6: fmt(param, 2), 7: fmt(max(od, 25), 1),
                                   8: fmt(tid, 2), 9: fmt(wall, 2), 10: str(shape), 11: construction,
                                   12: nose_material, 13: "0", 14: "g", 15: "0", 16: "0"}))
    return rows


def transition_rows():
    rows = []
    for big, small in ((1, 0), (2, 1), (3, 2), (4, 3), (6, 3), (7, 5), (8, 7), (10, 8)):
        bid, bod, maker, _, _ = AIRFRAMES[big]
        sid, sod, _, _, _ = AIRFRAMES[small]
        material = "Polystyrene" if bod < 60 else "Fibreglass"
        wall = 1.5 if bod < 60 else 2.0
        length = round(1.5 * (bod - sod) + 20)
        rows.append(parts_row(maker, f"TR{bod:05.1f}-{sod:05.1f}", f"Transition {bod:g} to {sod:g} mm",
                              {4: fmt(0.8 * bod, 1), 5: fmt(bid, 2), 6: fmt(bod, 2), 7: fmt(length, 1),
                               8: fmt(sod, 2), 9: "0", 10: fmt(0.8 * sod, 1), 11: fmt(sid, 2), 12: fmt(wall, 2),
                               13: "1", 14: material, 15: "0", 16: "g", 17: "0", 18: "0", 19: "0"}))
        rows.append(parts_row(maker, f"TR{sod:05.1f}-{bod:05.1f}", f"Boat tail {sod:g} to {bod:g} mm",
                              {4: fmt(0.8 * sod, 1), 5: fmt(sid, 2), 6: fmt(sod, 2), 7: fmt(length, 1),
                               8: fmt(bod, 2), 9: "0", 10: "0", 11: "0", 12: fmt(wall, 2),
                               13: "1", 14: material, 15: "0", 16: "g", 17: "0", 18: "0", 19: "0"}))
    return rows


def lug_rows():
    rows = []
    for tid, tod in ((3.6, 4.2), (4.9, 5.6), (6.6, 7.4), (10.4, 11.2)):
        for length in (50, 75, 150):
            rows.append(parts_row("HBS", f"LL{tid:04.1f}-{length:03d}", f"Launch lug {tid:g} mm bore {length} mm",
                                  {4: fmt(tid, 2), 5: fmt(tod, 2), 6: fmt(length, 1), 7: "Kraft paper",
                                   8: "0", 9: "g", 10: "0"}))
    return rows


def chute_rows():
    rows = []
    for dia in (305, 457, 610, 762, 914, 1219, 1524, 1829, 2438, 3048):
        sides = 6 if dia < 600 else 8 if dia < 1500 else 12
        material = "Polyethylene sheet" if dia < 600 else "Rip-stop nylon"
        maker = "MFM"
        thickness = 0.025 if dia < 600 else 0.08
        line = "Polyester thread" if dia < 600 else "Nylon shroud line"
        rows.append(parts_row(maker, f"PC{dia:04d}", f"Parachute {dia} mm {sides} gores",
                              {4: str(sides), 5: fmt(dia, 1), 6: fmt(0.1 * dia if dia >= 900 else 0, 1),
                               7: str(sides), 8: fmt(dia, 1), 9: line, 10: fmt(thickness, 3), 11: material,
                               12: "g", 13: "0", 14: "0", 15: "0.8" if dia >= 900 else "0.75"}))
    return rows


def streamer_rows():
    rows = []
    for length, width, material in ((600, 25, "Crepe paper"), (900, 50, "Crepe paper"), (1200, 75, "Polyester film"),
                                    (1500, 100, "Rip-stop nylon"), (2000, 150, "Rip-stop nylon")):
        thickness = {"Crepe paper": 0.08, "Polyester film": 0.025, "Rip-stop nylon": 0.08}[material]
        rows.append(parts_row("MFM", f"ST{length:04d}-{width:03d}", f"Streamer {width} by {length} mm",
                              {4: fmt(length, 1), 5: fmt(width, 1), 6: fmt(thickness, 3), 7: "1", 8: material,
                               9: "0", 10: "g", 11: "0"}))
    return rows


def fin_rows():
    rows = []
    specs = [  # root, tip, span, sweep, thickness, shape, edge, material, for airframe
        (50, 25, 40, 25, 1.6, 0, 0, "Balsa", 18.7), (70, 30, 50, 40, 2.4, 0, 1, "Balsa", 24.8),
        (60, 0, 45, 60, 2.4, 0, 1, "Balsa", 24.8), (90, 40, 60, 45, 3.2, 0, 1, "Balsa", 33.7),
        (80, 80, 60, 0, 3.2, 1, 1, "Balsa", 41.6), (110, 50, 75, 55, 3.2, 0, 2, "Lite plywood", 41.6),
        (130, 60, 90, 70, 3.2, 0, 2, "Lite plywood", 56.4), (160, 70, 110, 90, 4.8, 0, 2, "Birch plywood", 66.0),
        (200, 80, 130, 110, 3.2, 0, 2, "Fibreglass", 78.5), (250, 100, 150, 140, 4.8, 0, 2, "Fibreglass", 102.0),
        (300, 120, 180, 170, 6.4, 0, 2, "Fibreglass", 130.0), (350, 140, 200, 200, 6.4, 0, 2, "Fibreglass", 160.0),
    ]
    for root, tip, span, sweep, thick, shape, edge, material, od in specs:
        maker = "MFM" if od < 50 else "CVA"
        kind = "elliptical" if shape == 1 else "delta" if tip == 0 else "trapezoid"
        rows.append(parts_row(maker, f"FS{od:05.1f}-{root:03d}", f"{kind.capitalize()} fins for {od:g} mm airframe",
                              {4: fmt(root, 1), 5: fmt(tip, 1), 6: fmt(span, 1), 7: fmt(sweep, 1), 8: fmt(thick, 2),
                               9: str(shape), 10: str(edge), 11: material, 12: "1", 13: "1", 14: "0.3",
                               15: "0", 16: "0", 17: "0"}))
    return rows


def mass_rows():
    rows = []
    for number, description, name, kind, length, material, grams in (
            ("MO-ALT1", "Altimeter and battery", "Altimeter", "0", 60, "", 28),
            ("MO-ALT2", "Dual deploy altimeter sled", "Altimeter sled", "0", 150, "", 95),
            ("MO-TRK1", "Radio tracker with battery", "Tracker", "0", 70, "", 40),
            ("MO-NW010", "Nose weight 10 g", "Nose weight", "0", 10, "Modelling clay", 10),
            ("MO-NW025", "Nose weight 25 g", "Nose weight", "0", 15, "Modelling clay", 25),
            ("MO-NW050", "Nose weight 50 g", "Nose weight", "0", 15, "Lead", 50),
            ("MO-NW100", "Nose weight 100 g", "Nose weight", "0", 20, "Lead", 100),
            ("MO-SC1", "Elastic shock cord 1 m", "Shock cord", "1", 1000, "Elastic cord 3 mm", 3),
            ("MO-SC2", "Elastic shock cord 2 m", "Shock cord", "1", 2000, "Elastic flat cord 6 mm", 8),
            ("MO-SC5", "Tubular shock cord 5 m", "Shock cord", "1", 5000, "Nylon tubular strap 12 mm", 90),
            ("MO-SC8", "Aramid harness 8 m", "Shock cord", "1", 8000, "Aramid tubular cord 6 mm", 96),
            ("MO-WAD", "Flame-proof wadding sheets", "Wadding", "0", 30, "", 6),
            ("MO-BLKT", "Chute protector 300 mm", "Chute protector", "0", 40, "", 35),
            ("MO-EBAY", "Electronics bay hardware", "Bay hardware", "0", 200, "", 180),
    ):
        rows.append(parts_row("MFM", number, description,
                              {4: name, 5: kind, 6: fmt(length, 1), 7: material, 8: "g", 9: fmt(grams, 1)}))
    return rows


def write_parts_files(out):
    head = ["Mfg", "PartNo", "Description", "Units"]
    tubes, mounts, couplers = tube_rows()
    rings, bulkheads, blocks = ring_rows()
    ring_head = head + ["ID", "OD", "Length", "Material", "CG", "MassUnits", "Mass", "AutoSize"]
    # A tube record: field 8 is unused ("0"), 9 the mass unit, 10 the mass.
    tube_head = head + ["ID", "OD", "Length", "Material", "Reserved", "MassUnits", "Mass"]
    write_parts(out, "BTDATA.CSV", tube_head, tubes)
    write_parts(out, "MMDATA.CSV", tube_head, mounts)
    write_parts(out, "TCDATA.CSV", ring_head, couplers)
    write_parts(out, "CRDATA.CSV", ring_head, rings)
    write_parts(out, "BHDATA.CSV", ring_head, bulkheads)
    write_parts(out, "EBDATA.CSV", ring_head, blocks)
    write_parts(out, "NCDATA.CSV", head + ["Length", "Diameter", "ShapeParam", "ShoulderLength", "ShoulderOD",
                                           "Wall", "Shape", "Construction", "Material", "CG", "MassUnits", "Mass",
                                           "BaseExtension"], nose_rows())
    write_parts(out, "TRDATA.CSV", head + ["FrontShoulderLength", "FrontShoulderDia", "FrontDia", "Length",
                                           "RearDia", "CoreDia", "RearShoulderLength", "RearShoulderDia", "Wall",
                                           "Construction", "Material", "CG", "MassUnits", "Mass", "Shape",
                                           "ShapeParam"], transition_rows())
    write_parts(out, "LLDATA.CSV", head + ["ID", "OD", "Length", "Material", "CG", "MassUnits", "Mass"], lug_rows())
    write_parts(out, "PCDATA.CSV", head + ["Sides", "Diameter", "SpillHole", "Lines", "LineLength", "LineMaterial",
                                           "Thickness", "Material", "MassUnits", "Mass", "CG", "Cd"], chute_rows())
    write_parts(out, "STDATA.CSV", head + ["Length", "Width", "Thickness", "Count", "Material", "CG", "MassUnits",
                                           "Mass"], streamer_rows())
    write_parts(out, "FSDATA.CSV", head + ["Root", "Tip", "Span", "Sweep", "Thickness", "Shape", "Edge", "Material",
                                           "SweepMode", "ConstThickness", "MaxThickAt", "TabOffset", "TabLength",
                                           "TabDepth"], fin_rows())
    write_parts(out, "MODATA.CSV", head + ["Name", "Type", "Length", "Material", "MassUnits", "Mass"], mass_rows())


# key, club, place, latitude deg (north +), longitude deg (east +), altitude m, temperature C
SITES = [
    ("ORRIN", "Orrin Valley Rocketeers", "Orrin dry lake", 40.8125, -119.1830, 1190, 24),
    ("KESTM", "Kestmoor High Power Society", "Kestmoor sod farm", 43.1712, -89.6021, 270, 20),
    ("BRACK", "Brackenholt Model Rocket Club", "Brackenholt county field", 35.4421, -97.8813, 390, 22),
    ("SALTV", "Saltvane Desert Launchers", "Saltvane flats", 33.9402, -114.0377, 210, 30),
    ("TUMBL", "Tumbleweed Mesa Rocketry", "Tumbleweed mesa", 35.1287, -106.9904, 1760, 21),
    ("HEATH", "Heatherlow Rocket Group", "Heatherlow moor", 55.1820, -3.4115, 320, 13),
    ("LINDR", "Lindrow Raketenfreunde", "Lindrow heath", 52.9133, 12.6480, 60, 17),
    ("PRAIR", "Prairie Wick Launch Society", "Wickmarren prairie", 46.8540, -100.7705, 580, 19),
    ("COAST", "Coastmere Amateur Rocketry", "Coastmere dunes", -34.6255, 138.6671, 40, 23),
    ("HIGHP", "High Pallow Altitude Club", "Pallow plateau", 38.5621, -109.8790, 1580, 22),
    ("RIVER", "Rivelmoor Rocket Families", "Rivelmoor park meadow", 39.7214, -84.1843, 250, 20),
    ("NORTH", "Northfrost Rocket Society", "Frostmere lake ice", 61.1804, -149.6270, 110, 5),
]


def pressure_mmhg(altitude_m, temperature_c):
    # Barometric formula of the standard lapse rate.
    kelvin = temperature_c + 273.15 + 0.0065 * altitude_m
    return 760.0 * (1 - 0.0065 * altitude_m / kelvin) ** 5.2559


def write_sites(out):
    records = []
    rows = [["Launch site name", "Site"]]
    for key, club, place, lat, lon, alt, temp in SITES:
        where = f"{abs(lat):.4f} {'N' if lat >= 0 else 'S'} {abs(lon):.4f} {'E' if lon >= 0 else 'W'}"
        desc = f"{club}: {place}; {where}; {alt} m above sea level"
        records.append(f"    <location-record key={quoteattr(key)} name={quoteattr(club)} desc={quoteattr(desc)}/>")
        fields = [alt, alt, 50, temp, round(pressure_mmhg(alt, temp), 1), lat, lon]
        rows.append([f"{club} - {place}", "|".join(fmt(v, 4) for v in fields) + "|"])
    write(out, "oxsites.dat", '<location-database FileName="oxsites.dat">\n  <Records>\n'
          + "\n".join(records) + "\n  </Records>\n</location-database>\n")
    write_csv(out, "SITEDATA.CSV", rows)


def write(out, name, text):
    with open(os.path.join(out, name), "w", newline="\n", encoding="utf-8") as f:
        f.write(text)


def write_csv(out, name, rows):
    for row in rows:
        assert all("," not in field for field in row), row
    write(out, name, "".join(",".join(row) + "\n" for row in rows))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data")
    os.makedirs(out, exist_ok=True)
    write_motors(out)
    write_materials(out)
    write_parts_files(out)
    write_sites(out)


if __name__ == "__main__":
    main()
