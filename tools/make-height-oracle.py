#!/usr/bin/env python3
"""Writes tests/data/heights/heights_oracle.csv: expected height conversions at
ETRS89 points across Bulgaria, computed independently of the program.

- N: the EGM96 undulation by PROJ (Debian proj-bin and proj-data), the third
  output column of
      echo "LON LAT 0 0" | cct -d 6 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1
- A, B: EVRS2000 and EVRS2007 minus Baltic normal height, the published tilted
  planes: c0 + (lat - lat0) M(lat0) tN + (lon - lon0) N(lat0) cos(lat) tE with
  origin 42 37'30"N 25 22'36"E, GRS80 radii of curvature, tilts in arc-seconds
  (EVRS2000: 0.182 m, 0.001", -0.004"; EVRS2007: 0.228 m, -0.009", -0.003").
- Baltic to geodetic through EGM96, whose undulations lead to EVRS2000 heights:
  h = H + A + N. Baltic to EVRS2007: H + B.
- The geocentric (GRS80) positions of each point with the geodetic height and
  with the Baltic height in its place, by
      echo "LON LAT HEIGHT 0" | cct -d 5 +proj=cart +ellps=GRS80

    python3 tools/make-height-oracle.py
"""
import math
import os
import subprocess

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "heights",
                   "heights_oracle.csv")
CCT = ["cct", "-d", "6", "+proj=vgridshift", "+grids=egm96_15.gtx", "+multiplier=1"]
CART = ["cct", "-d", "5", "+proj=cart", "+ellps=GRS80"]

A_GRS80 = 6378137.0
F_GRS80 = 1 / 298.257222101
E2 = F_GRS80 * (2 - F_GRS80)
LAT0 = math.radians(42 + 37 / 60 + 30 / 3600)
LON0 = math.radians(25 + 22 / 60 + 36 / 3600)
ARCSEC = math.pi / (180 * 3600)

POINTS = [  # latitude, longitude (degrees), Baltic normal height (metres)
    (42.6977, 23.3219, 550.123),
    (43.2141, 27.9147, 12.5),
    (41.5733, 23.2812, 1234.0),
    (43.8356, 25.9657, 27.75),
    (42.1354, 24.7453, 164.2),
    (41.9001, 25.5501, 2290.0),
]


def offset(c0, tilt_north, tilt_east, lat, lon):
    w = 1 - E2 * math.sin(LAT0) ** 2
    m = A_GRS80 * (1 - E2) / w ** 1.5
    n = A_GRS80 / math.sqrt(w)
    return c0 + (lat - LAT0) * m * tilt_north * ARCSEC + (lon - LON0) * n * math.cos(lat) * tilt_east * ARCSEC


def egm96(lat, lon):
    out = subprocess.run(CCT, input=f"{lon} {lat} 0 0\n", capture_output=True, text=True, check=True).stdout
    return float(out.split()[2])


def cart(lat, lon, h):
    out = subprocess.run(CART, input=f"{lon} {lat} {h} 0\n", capture_output=True, text=True, check=True).stdout
    return [float(v) for v in out.split()[:3]]


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("# Height conversions at ETRS89 points; see tools/make-height-oracle.py for the formulas.\n")
        f.write("# N by: echo \"LON LAT 0 0\" | " + " ".join(CCT) + "\n")
        f.write("# X, Y, Z by: echo \"LON LAT HEIGHT 0\" | " + " ".join(CART) + "\n")
        f.write("latitude_deg,longitude_deg,baltic_m,a_evrs2000_m,b_evrs2007_m,n_egm96_m,geodetic_m,evrf2007_m,"
                "x_geodetic,y_geodetic,z_geodetic,x_baltic,y_baltic,z_baltic\n")
        for lat, lon, h in POINTS:
            la, lo = math.radians(lat), math.radians(lon)
            a = offset(0.182, 0.001, -0.004, la, lo)
            b = offset(0.228, -0.009, -0.003, la, lo)
            n = egm96(lat, lon)
            geo = h + a + n
            xyz = cart(lat, lon, f"{geo:.6f}") + cart(lat, lon, h)
            f.write(f"{lat},{lon},{h},{a:.6f},{b:.6f},{n:.6f},{geo:.6f},{h + b:.6f}," +
                    ",".join(f"{v:.5f}" for v in xyz) + "\n")


if __name__ == "__main__":
    main()
