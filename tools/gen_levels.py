#!/usr/bin/env python3
"""Writes the level objects and the 3D scenery of every location as template node trees.

    python3 tools/gen_levels.py [assets/templates]

Deterministic: the same seed table gives the same files. Each sublocation gets two templates:
  Locations/<Name>/Levels0   the level holder: one child per level (LevelDefinition, jumps with
                             start marker and ranked landing zones, challenge areas, out-of-bounds)
  Locations/<Name>/Scenery0  the 3D content: Location3DObject with Static (ground, platforms,
                             trampolines, surfaces) and Dynamic (props with rigid bodies)
Both use the same coordinates: level i stands at x = i * SPACING, its jumps face +z.

Jumps are laid out with the game's launch: 5 m/s at 5 to 45 degrees from the vertical, from the
character's root 1 m above the start marker, under gravity 5.3 m/s^2. Zone 0 sits where an aim of
15 to 38 degrees lands, so every target can be reached with room on both sides.
"""
import json
import math
import os
import random
import sys

SPEED = 5.0        # m/s at launch
GRAVITY = 5.3      # m/s^2
ROOT = 1.0         # m, the character's root above its feet
MIN_AIM, MAX_AIM = 5.0, 45.0
SPACING = 26.0     # m between levels along x
RAIL_TARGET_Z = 1.4            # m in front of a bar: where its gentle let-goes come down
RAIL_MIN_RADII = [0.8, 1.3, 2.0]  # m: the least zones of a bar (its let-go is a matter of timing)
RAIL_ABOVE_START = 2.2         # m: the bar over the start marker
RAIL_HEAD_OVER_BAR = 1.2       # m: a head-bump over a bar, which the head passes at the top of the swing
RAIL_HOOP_Y = 2.4              # m: the hoop a bar's let-go drops through, over the target
# m: a head-bump's middle over where the root's arc peaks; a head flown without spin (about 2.8 m
# over the start at the peak) reaches it.
BUMP_ABOVE_APEX = 0.1
CONTINUOUS_SCORE_SHARE = 0.72  # a continuous level's score target: of the single-jump estimate

LAYER_TRIGGERS = 2
LAYER_GROUND = 8
LAYER_PROPS = 10
LAYER_PROJECTILES = 12  # cannon balls: collide with everything, the camera looks past them

ZONE_COLORS = [[1.0, 0.82, 0.2, 1.0], [0.35, 0.8, 0.4, 1.0], [0.3, 0.55, 0.95, 1.0]]


def r2(v):
    return round(v, 2)


def vec(*v):
    return [r2(x) for x in v]


# ---- flight -----------------------------------------------------------------------------------

def flight_time(aim_deg, drop):
    """Time until the root comes down `drop` metres below its launch height."""
    vy = SPEED * math.cos(math.radians(aim_deg))
    return (vy + math.sqrt(vy * vy + 2 * GRAVITY * drop)) / GRAVITY


def reach(aim_deg, drop, speed=SPEED):
    vy = speed * math.cos(math.radians(aim_deg))
    vz = speed * math.sin(math.radians(aim_deg))
    t = (vy + math.sqrt(vy * vy + 2 * GRAVITY * drop)) / GRAVITY
    return vz * t, t


def arc_point(aim_deg, t, speed=SPEED):
    vy = speed * math.cos(math.radians(aim_deg))
    vz = speed * math.sin(math.radians(aim_deg))
    return vz * t, vy * t - 0.5 * GRAVITY * t * t


# ---- nodes ------------------------------------------------------------------------------------

def node(name, pos=None, children=None, components=None, rot=None, scale=None, **extra):
    n = {"name": name}
    t = {}
    if pos is not None:
        t["position"] = vec(*pos)
    if rot is not None:
        t["rotation"] = vec(*rot)
    if scale is not None:
        t["scale"] = vec(*scale)
    if t:
        n["transform"] = t
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def visual(shape, color, **dims):
    v = {"shape": shape, "color": [r2(c) for c in color]}
    for k, x in dims.items():
        v[k] = vec(*x) if isinstance(x, (list, tuple)) else (r2(x) if isinstance(x, float) else x)
    return v


def box(name, center, size, color, layer=LAYER_GROUND, tag=None, collide=True, extra=None):
    comps = [{"type": "BoxCollider", "size": vec(*size)}] if collide else []
    n = node(name, center, components=comps, visual=visual("box", color, size=size), layer=layer)
    if tag:
        n["tag"] = tag
    if extra:
        comps.extend(extra)
    return n


def trigger_box(name, center, size, components, color=None):
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": vec(*size)}] + components
    n = node(name, center, components=comps, layer=LAYER_TRIGGERS)
    if color:
        n["visual"] = visual("box", color, size=size)
    return n


def zones(radii):
    out = []
    for i, r in enumerate(radii):
        height = max(2 * r, 1.6)
        out.append(node("Zone%d" % i, (0, 0.02 + 0.01 * (len(radii) - i), 0), layer=LAYER_TRIGGERS,
                        components=[{"type": "CapsuleCollider", "isTrigger": True, "radius": r2(r),
                                     "height": r2(height), "direction": 1},
                                    {"type": "Tint", "color": ZONE_COLORS[i % 3]}],
                        visual=visual("cylinder", ZONE_COLORS[i % 3], radius=r, height=0.03)))
    return out


def jump_node(name, start, target, radii, level_path, from_rail=False):
    comp = {"type": "Jump", "start": "./Start", "target": "./Target", "outOfBoundsArea": level_path + "/OutOfBounds"}
    if from_rail:
        comp["fromRail"] = True
    return node(name, components=[comp], children=[
        node("Start", start),
        node("Target", target, children=zones(radii)),
    ])


# ---- themes -----------------------------------------------------------------------------------

THEMES = {
    "Backyard": dict(ground=[0.42, 0.68, 0.3, 1], platform=[0.78, 0.62, 0.45, 1], gap="lawn",
                     start=["Shed", "Treehouse", "Garage roof", "Fence", "Swing set"],
                     crash="Rose bush", soft="Hay bale", land="Paddling pool", ring="Hoop", bump="Wind chime"),
    "Harbour": dict(ground=[0.55, 0.55, 0.58, 1], platform=[0.52, 0.36, 0.22, 1], gap="water",
                    start=["Crane", "Warehouse", "Lighthouse", "Container", "Pier"],
                    crash="Anchor", soft="Net pile", land="Life raft", ring="Life ring", bump="Ship bell"),
    "Canyon": dict(ground=[0.8, 0.55, 0.35, 1], platform=[0.7, 0.45, 0.3, 1], gap="chasm",
                   start=["Mesa", "Rock arch", "Water tower", "Cliff", "Mine cart"],
                   crash="Cactus", soft="Tumbleweed", land="Sand pit", ring="Lasso", bump="Hanging sign"),
    "Snowpeak": dict(ground=[0.93, 0.95, 0.98, 1], platform=[0.6, 0.7, 0.8, 1], gap="snow",
                     start=["Ski jump", "Chalet", "Lift tower", "Ice ledge", "Snow ramp"],
                     crash="Ice spikes", soft="Snow pile", land="Igloo yard", ring="Ice ring", bump="Icicle"),
    "Funfair": dict(ground=[0.45, 0.4, 0.5, 1], platform=[0.9, 0.3, 0.35, 1], gap="lawn",
                    start=["Big top", "Ferris cabin", "Coaster rail", "Tower drop", "Stall roof"],
                    crash="Bumper car", soft="Plush heap", land="Ball pit", ring="Hoop of fire", bump="Balloon"),
    "Volcano": dict(ground=[0.25, 0.22, 0.22, 1], platform=[0.4, 0.35, 0.32, 1], gap="lava",
                    start=["Crater rim", "Basalt column", "Lookout", "Rope bridge", "Ash cone"],
                    crash="Lava rock", soft="Ash drift", land="Cooling pool", ring="Ember ring", bump="Lava bubble"),
    "PirateIsland": dict(ground=[0.93, 0.85, 0.6, 1], platform=[0.55, 0.38, 0.2, 1], gap="water",
                         start=["Mast", "Crow's nest", "Plank", "Fort wall", "Palm"],
                         crash="Cannon", soft="Sail heap", land="Treasure sand", ring="Rope ring", bump="Lantern"),
    "Arena": dict(ground=[0.3, 0.5, 0.3, 1], platform=[0.8, 0.8, 0.85, 1], gap="lawn",
                  start=["Podium"], crash="Barrier", soft="Foam block", land="Mat", ring="Ring", bump="Flag"),
}

GAP_COLOR = {"water": [0.2, 0.45, 0.8, 0.9], "lava": [1.0, 0.35, 0.05, 1], "chasm": [0.15, 0.1, 0.08, 1]}


class Level:
    """One level: its node in the level holder and its scenery pieces."""

    def __init__(self, loc, index, uid, kind, rng, options):
        self.loc = loc
        self.index = index
        self.uid = uid
        self.kind = kind
        self.rng = rng
        self.o = options
        self.name = "Level%02d" % (index + 1)
        self.x = index * SPACING
        self.static = []
        self.dynamic = []
        self.children = []
        self.challenges = []
        self.areas = {}

    # Scenery pieces are placed in world space: offset by the level's x.
    def W(self, x, y, z):
        return (self.x + x, y, z)

    def build(self):
        th = THEMES[self.loc]
        rng = self.rng
        o = self.o
        h = o["height"]
        drop = o["drop"]
        y_land = h - drop
        from_rail = o.get("rail", False)
        radii = o["radii"]
        aim = o["aim"]
        path = self.name

        # Start: a platform whose front edge is just past the marker (a rail stands in the air).
        start_name = th["start"][self.index % len(th["start"])]
        if from_rail:
            self.static.append(box(start_name, self.W(0, h / 2, -2.2), (3, h, 2.4), th["platform"]))
            bar_y = h + RAIL_ABOVE_START
            self.static.append(node("Bar", self.W(0, bar_y, 0),
                                    visual=visual("cylinder", [0.75, 0.75, 0.8, 1], radius=0.05, height=2.6, direction=0)))
            for side in (-1.3, 1.3):
                self.static.append(node("Post", self.W(side, bar_y / 2, 0),
                                        visual=visual("box", [0.3, 0.3, 0.3, 1], size=(0.12, bar_y, 0.12))))
        else:
            self.static.append(box(start_name, self.W(0, h / 2, -1.1), (3, h, 3.2), th["platform"]))

        jumps = []
        if self.kind == "ContinuousJump":
            # Hops over islands: each island is one launch away, the target is on the last one.
            hops = o["hops"]
            z = 0.0
            top = h
            for k in range(hops):
                step_drop = o["hop_drops"][k]
                d, _ = reach(o["hop_aims"][k], step_drop)
                z += d
                top -= step_drop
                size = 2 * radii[-1] + 2.4 if k == hops - 1 else 3.2
                self.static.append(box("Island%d" % (k + 1), self.W(0, top / 2 if top > 0 else -0.5, z),
                                       (size, max(top, 1.0), size), th["platform"]))
            target_z, y_land = z, top
            jumps.append(jump_node("Jump", (0, h, 0), (0, y_land, target_z), radii, path, from_rail))
            self.reach_line = (h, y_land, target_z)
        elif from_rail:
            # Off a bar, the let-goes that come down on the feet are the gentle ones: at the top of
            # the back swing (a drop to the bar's foot) or early in the forward swing (a short
            # hop). A hard forward swing turns the body too far to land. The target lies where
            # the gentle ones come down, on the ground (measured with zandrift --landability).
            drop, y_land = h, 0.0
            target_z = RAIL_TARGET_Z
            radii = [max(r, m) for r, m in zip(radii, RAIL_MIN_RADII)]
            jumps.append(jump_node("Jump", (0, h, 0), (0, y_land, target_z), radii, path, from_rail))
            self.reach_line = (h, y_land, target_z)
        else:
            # Keep the landing area clear of the start platform: aim further when the gap is short.
            while reach(aim, drop)[0] < radii[-1] + 2.6 and aim < 40.0:
                aim += 1.0
            o["aim"] = aim
            d, t = reach(aim, drop)
            target_z = d
            if o.get("trampoline"):
                y_land = 0.0
                target_z = self.add_trampoline(aim, h)
            jumps.append(jump_node("Jump", (0, h, 0), (0, y_land, target_z), radii, path, from_rail))
            self.reach_line = (h, y_land, target_z)
            if not o.get("trampoline") and y_land > 0.05:
                w = 2 * radii[-1] + 3.0
                self.static.append(box("Landing", self.W(0, y_land / 2, target_z + 0.6), (w, y_land, w + 1.2),
                                       th["platform"]))
        self.children.extend(jumps)
        self.target_z = target_z
        self.y_land = y_land
        self.flight = flight_time(aim, max(drop, 0.0))

        self.add_out_of_bounds(th, h, target_z, y_land, radii)
        self.add_surfaces(th, target_z, y_land, radii)
        self.add_props(th, aim, h, target_z)
        self.add_challenges(th, aim, h, target_z, y_land, radii)

    def add_trampoline(self, aim, h):
        """A trampoline where the launch comes down; its bounce carries the racer on to the target,
        which stands on the ground. Returns the target's distance."""
        gap = THEMES[self.loc]["gap"] in GAP_COLOR
        pad_y = 0.9 if gap else 0.45  # over water or lava the pad stands on a buoy above the danger
        z_t, _ = reach(aim, h - pad_y)
        vy = SPEED * math.cos(math.radians(aim))
        impact = math.sqrt(vy * vy + 2 * GRAVITY * (h - pad_y))
        bounce = (impact * 10 + 280) / 60.0  # the controller's bounce force on a root of about 1 kg
        z2, _ = reach(aim, pad_y, bounce)
        self.static.append(node("Trampoline", self.W(0, pad_y / 2, z_t),
                                visual=visual("cylinder", [0.2, 0.2, 0.25, 1], radius=1.1, height=pad_y),
                                children=[node("Pad", (0, pad_y / 2, 0), tag="Trampoline", layer=LAYER_GROUND,
                                               components=[{"type": "BoxCollider", "size": [1.8, 0.1, 1.8]}],
                                               visual=visual("cylinder", [0.95, 0.3, 0.5, 1], radius=1.0, height=0.05))]))
        self.trampoline_z = z_t
        return z_t + z2

    def add_out_of_bounds(self, th, h, target_z, y_land, radii):
        gap = th["gap"]
        far = target_z + radii[-1]
        if gap in GAP_COLOR:
            # The gap between start and landing is water, lava or a drop: touching it ends the jump.
            z0, z1 = 0.6, max(far - 2 * radii[-1] - 1.2, 1.2)
            if self.kind == "ContinuousJump":
                z0, z1 = 0.6, far + 6.0
            elif self.o.get("rail"):
                z0, z1 = far + 0.4, far + 6.0  # the target lies just off the bar: the danger is beyond it
            size = (12.0, 0.6, z1 - z0)
            center = (0, 0.3, (z0 + z1) / 2)
            oob = trigger_box("OutOfBounds", center, size, [{"type": "OutOfBoundsArea"}])
            self.children.append(oob)
            self.static.append(node(gap.capitalize(), self.W(center[0], 0.03, center[2]),
                                    visual=visual("box", GAP_COLOR[gap], size=(size[0], 0.06, size[2]))))
        else:
            # Overshooting past the landing area into the road or the stands ends the jump.
            z0 = far + 3.5
            center = (0, 2.5, z0 + 5.0)
            self.children.append(trigger_box("OutOfBounds", center, (16.0, 5.0, 10.0), [{"type": "OutOfBoundsArea"}]))
            self.static.append(box("Boundary", self.W(0, 0.5, z0 + 0.3), (12.0, 1.0, 0.3), [0.9, 0.9, 0.9, 1],
                                   tag="Crash"))

    def add_surfaces(self, th, target_z, y_land, radii):
        rng = self.rng
        r = radii[-1]
        if self.o.get("crash"):
            # A crash strip just short of the landing: a short jump ends badly even on the feet.
            self.static.append(box(th["crash"], self.W(0, y_land + 0.25, target_z - r - 0.7), (2 * r + 1.0, 0.5, 0.6),
                                   [0.6, 0.15, 0.15, 1], tag="Crash"))
        if self.o.get("soft"):
            side = rng.choice([-1, 1])
            self.static.append(box(th["soft"], self.W(side * (r + 1.4), y_land + 0.5, target_z), (1.2, 1.0, 1.6),
                                   [0.85, 0.75, 0.4, 1], tag="DontCrash"))

    def add_props(self, th, aim, h, target_z):
        rng = self.rng
        prop = self.o.get("prop")
        if prop == "crates":
            for k in range(rng.randint(2, 4)):
                self.dynamic.append(node("Crate", self.W(rng.choice([-1, 1]) * (self.o["radii"][-1] + 1.6),
                                                         self.y_land + 0.4 + 0.8 * (k % 2), target_z + rng.uniform(-1.5, 1.5)),
                                         layer=LAYER_PROPS,
                                         components=[{"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
                                                     {"type": "Rigidbody", "mass": 2.0}],
                                         visual=visual("box", [0.65, 0.45, 0.25, 1], size=(0.8, 0.8, 0.8))))
        elif prop == "windmill":
            # Turning blades beside the flight line: a racer who drifts into them crashes.
            z = target_z * 0.5
            self.dynamic.append(node("Windmill", self.W(2.6, h + 1.2, z), layer=LAYER_PROPS,
                                     components=[{"type": "Rigidbody", "isKinematic": True},
                                                 {"type": "Rotate", "zAngle": 1.5, "speed": 1.0}],
                                     children=[node("Blade", (0, 0, 0), layer=LAYER_PROPS,
                                                    components=[{"type": "BoxCollider", "size": [3.2, 0.3, 0.1]}],
                                                    visual=visual("box", [0.9, 0.9, 0.85, 1], size=(3.2, 0.3, 0.1))),
                                               node("Blade2", (0, 0, 0), layer=LAYER_PROPS,
                                                    components=[{"type": "BoxCollider", "size": [0.3, 3.2, 0.1]}],
                                                    visual=visual("box", [0.9, 0.9, 0.85, 1], size=(0.3, 3.2, 0.1)))]))
        elif prop == "pendulum":
            # A weight swings across the flight line; the arm hangs from a pivot above the apex.
            t_apex = SPEED * math.cos(math.radians(aim)) / GRAVITY
            z, dy = arc_point(aim, t_apex * 1.4)
            pivot_y = h + ROOT + dy + 3.2
            self.dynamic.append(node("Pendulum", self.W(0, pivot_y, z), rot=(0, 90, 0), layer=LAYER_PROPS,
                                     components=[{"type": "Rigidbody", "isKinematic": True},
                                                 {"type": "Swing", "target": "./Arm"}],
                                     children=[node("Arm", (0, 0, 0), layer=LAYER_PROPS,
                                                    components=[{"type": "Rigidbody", "isKinematic": True}], children=[
                                         node("Rod", (0, -1.4, 0), visual=visual("box", [0.3, 0.3, 0.3, 1], size=(0.08, 2.8, 0.08))),
                                         node("Weight", (0, -3.0, 0), layer=LAYER_PROPS,
                                              components=[{"type": "SphereCollider", "radius": 0.45}],
                                              visual=visual("sphere", [0.25, 0.25, 0.3, 1], radius=0.45))])]))
        elif prop == "cannon":
            z = target_z * rng.uniform(0.35, 0.6)
            self.cannons.append(node("Cannon", self.W(-7.0, 0.6, z), rot=(0, 90, 0),
                                     components=[{"type": "Cannon", "interval": r2(rng.uniform(1.6, 2.6)), "force": 30.0,
                                                  "cannonBall": "./Muzzle", "barrel": "./Barrel"}],
                                     children=[node("Barrel", (0, 0.3, 0), rot=(-20, 0, 0),
                                                    visual=visual("cylinder", [0.15, 0.15, 0.18, 1], radius=0.3, height=1.4, direction=2)),
                                               node("Muzzle", (0, 0.6, 0.9))]))

    cannons = None

    def add_challenges(self, th, aim, h, target_z, y_land, radii):
        rng = self.rng
        path = self.name
        cid = [0]

        def add(ctype, value=0, target="", area=None):
            cid[0] += 1
            c = {"id": cid[0], "type": ctype, "targetValue": value}
            if target:
                c["targetString"] = target
            if area:
                c[area[0]] = area[1]
            self.challenges.append(c)

        add("LandOnTarget", 1)
        flight = self.flight
        rail = self.o.get("rail", False)
        wanted = self.o["challenges"]
        for kind in wanted:
            if rail and kind in ("FrontFlips", "BackFlips"):
                # Off a bar the spin turns the body too slowly for a flip before it lands: a bar
                # asks for bones instead (a let-go that comes down on the head breaks some 40).
                add("Bones", rng.choice([20, 30]))
            elif kind == "Score":
                est = (60 + 120 * 0.7) * flight + 100 * max(1, int(flight * 1.1))
                target = est * 1.2
                if rail:
                    # A let-go falls from about the bar without a flip: its flight and half of it
                    # spun, in the best zone.
                    fall = math.sqrt(2 * (h + RAIL_ABOVE_START) / GRAVITY)
                    target = min(target, 2 * (60 + 60) * fall * 0.8)
                elif self.kind == "ContinuousJump":
                    # The last hop often comes down in an outer zone of the last island.
                    target = est * CONTINUOUS_SCORE_SHARE
                add("Score", max(100, int(target / 50) * 50))
            elif kind == "FrontFlips":
                add("FrontFlips", max(1, int(flight * 0.9)))
            elif kind == "BackFlips":
                add("BackFlips", max(1, int(flight * 0.8)))
            elif kind == "Bones":
                add("Bones", rng.choice([20, 30, 40, 50, 60]))
            elif kind == "LimitedJumps":
                add("LimitedJumps", self.o["hops"] + rng.choice([0, 1]))
            elif kind == "JumpThroughArea":
                rings = []
                count = 2 if rng.random() < 0.35 else 1
                if rail:
                    # Off a bar the let-go drops onto the target: one hoop lying flat over it.
                    count = 1
                for k in range(count):
                    frac = [0.45] if count == 1 else [0.3, 0.62]
                    z, dy = arc_point(aim, self.flight * frac[k])
                    pos, rot = (0, h + ROOT + dy, z), (90, 0, 0)
                    if rail:
                        pos, rot = (0, RAIL_HOOP_Y, target_z), (0, 0, 0)
                    rings.append(node("Ring%d" % (k + 1), pos, layer=LAYER_TRIGGERS,
                                      components=[{"type": "BoxCollider", "isTrigger": True, "size": [1.7, 0.3, 1.7]},
                                                  {"type": "TriggerSensor"}],
                                      visual=visual("torus", [1.0, 0.6, 0.1, 1], radius=0.85, tubeRadius=0.07),
                                      rot=rot))
                self.children.append(node("Rings", components=[{"type": "JumpThroughArea"}], children=rings))
                add("JumpThroughArea", 0, th["ring"].lower().replace(" ", "_"), ("jumpThroughArea", path + "/Rings"))
            elif kind == "LandInArea":
                r0, r1 = radii[0], radii[-1]
                depth = max(r1 - r0, 0.8) + 0.4
                near = r0
                if self.o.get("trampoline"):
                    # A bounce's landing scatters: the area starts at the target's middle.
                    near = 0.0
                sensor = node("Sensor", (0, y_land + 0.3, target_z + near + depth / 2), layer=LAYER_TRIGGERS,
                              components=[{"type": "BoxCollider", "isTrigger": True, "size": vec(1.6, 0.8, depth)},
                                          {"type": "TriggerSensor"}],
                              visual=visual("box", [0.95, 0.95, 0.4, 0.5], size=(1.6, 0.04, depth)))
                self.children.append(node("LandArea", components=[{"type": "LandInArea"}], children=[sensor]))
                add("LandInArea", 0, th["land"].lower().replace(" ", "_"), ("landInArea", path + "/LandArea"))
            elif kind == "BumpHeadArea":
                t_apex = SPEED * math.cos(math.radians(aim)) / GRAVITY
                z, dy = arc_point(aim, t_apex)
                pos = (0, h + ROOT + dy + BUMP_ABOVE_APEX, z)
                if rail:
                    # Over the bar, where the head passes as the swing goes over the top.
                    pos = (0, h + RAIL_ABOVE_START + RAIL_HEAD_OVER_BAR, 0)
                sensor = node("Sensor", pos, layer=LAYER_TRIGGERS,
                              components=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                                          {"type": "TriggerSensor"}],
                              visual=visual("sphere", [0.95, 0.85, 0.3, 1], radius=0.3))
                self.children.append(node("BumpArea", components=[{"type": "BumpHeadArea"}], children=[sensor]))
                add("BumpHeadArea", 0, th["bump"].lower().replace(" ", "_"), ("bumpHeadArea", path + "/BumpArea"))

    def level_node(self):
        definition = {"type": "LevelDefinition", "levelType": self.kind, "uniqueId": self.uid,
                      "unlocked": self.o.get("unlocked", False), "cameraStyle": self.o.get("camera", "Default"),
                      "maxJumps": self.o.get("hops", 1), "challenges": self.challenges}
        return node(self.name, (self.x, 0, 0), components=[definition], children=self.children)


# ---- level plans ------------------------------------------------------------------------------

def plan_single(rng, tier, index):
    """Heights, gap and zones of a single jump of a difficulty tier (0 easy .. 6 hard)."""
    h = r2(rng.uniform(2.5, 4.0) + tier * rng.uniform(0.8, 1.6))
    drop = r2(h * rng.uniform(0.55, 1.0)) if rng.random() < 0.7 else r2(h)
    aim = rng.uniform(16, 24 + tier * 2.0)
    shrink = 1.0 - 0.05 * tier
    radii = [r2(rng.uniform(0.6, 0.8) * shrink), r2(rng.uniform(1.15, 1.4) * shrink), r2(rng.uniform(1.8, 2.2) * shrink)]
    return dict(height=h, drop=drop, aim=aim, radii=radii)


# The first location is a difficulty ramp, measured with `zandrift --landability` (the share of
# aim and spin hold times that land on the target): the tutorial (all, as it stops the game at
# each prompt), then wide zones and time to spin, then smaller zones, crash strips and platforms
# to land on. A tall drop is forgiving here: more time to turn upright, and a spin held until
# the touch can land. Applied over the drawn plans, so the random draws stay as they are.
# Measured shares, about (moving props run on between plays): 100, 25, 13, 10, 17 (the back-flip
# tutorial, as drawn), 9 (the bar), 6, 9, 8, 7 %.
BACKYARD_RAMP = {
    1: dict(height=6.0, drop=6.0, radii=[1.2, 2.0, 3.0], crash=False),
    2: dict(radii=[1.2, 2.0, 3.0], crash=False),
    3: dict(height=3.5, drop=2.0, radii=[1.1, 1.8, 2.8], hops=2, hop_drops=[1.0, 1.0], hop_aims=[24.0, 24.0]),
    8: dict(height=3.6, drop=2.2, radii=[0.8, 1.3, 2.0], hops=2, hop_drops=[1.1, 1.1], hop_aims=[26.0, 26.0]),
    9: dict(height=4.0, drop=3.0, radii=[0.7, 1.1, 1.7], crash=True),
}

# No map level's zones are narrower: below these a level lands on target in a sliver of the
# player's choices (zandrift --landability).
MIN_ZONE_RADII = [0.6, 1.1, 1.8]
# m: a trampoline stands no higher; from higher up the bounce lands in a sliver of the choices.
MAX_TRAMPOLINE_HEIGHT = 7.5

EXTRAS = ["Score", "FrontFlips", "BackFlips", "Bones", "JumpThroughArea", "LandInArea", "BumpHeadArea"]
PROPS = [None, "crates", "windmill", "pendulum", "cannon"]


def plan_location(loc, loc_index, count, rng):
    plans = []
    for i in range(count):
        tier = min(6, loc_index + i // 4)
        p = plan_single(rng, tier, i)
        kind = "SingleJump"
        extras = rng.sample(EXTRAS, 2)
        if loc == "Backyard" and i == 0:
            # First tutorial level: low, wide zones, nothing in the way.
            p = dict(height=3.0, drop=3.0, aim=20.0, radii=[0.9, 1.5, 2.3], unlocked=True)
            extras = ["Score", "FrontFlips"]
        elif loc == "Backyard" and i == 4:
            # Back-flip tutorial: a tall drop with time for a back flip.
            p = dict(height=6.0, drop=6.0, aim=22.0, radii=[0.8, 1.4, 2.1])
            extras = ["BackFlips", "Score"]
        elif i % 5 == 3 or (loc == "Backyard" and i == 6):
            kind = "ContinuousJump"
            hops = 2 + (loc_index + i) % 2
            p["hops"] = hops
            p["hop_drops"] = [r2(rng.uniform(0.5, 1.4)) for _ in range(hops)]
            p["height"] = r2(sum(p["hop_drops"]) + rng.uniform(1.0, 2.0))
            p["hop_aims"] = [rng.uniform(20, 32) for _ in range(hops)]
            p["drop"] = r2(sum(p["hop_drops"]))
            extras = ["LimitedJumps", rng.choice(["Score", "FrontFlips", "Bones"])]
        if i % 7 == 5:
            p["rail"] = True
        if kind == "SingleJump" and i % 6 == 2:
            p["trampoline"] = True
        p["crash"] = i % 3 == 1
        p["soft"] = i % 4 == 2
        p["prop"] = PROPS[(i + loc_index) % len(PROPS)] if i > 0 else None
        if p.get("rail") and p["prop"] == "pendulum":
            p["prop"] = None  # it would swing over a bar's landing, which lies just off the bar
        p["camera"] = "Low" if i % 4 == 3 else "Default"
        p["challenges"] = extras
        p["radii"] = [max(r, m) for r, m in zip(p["radii"], MIN_ZONE_RADII)]
        if p.get("trampoline") and p["height"] > MAX_TRAMPOLINE_HEIGHT:
            p["drop"] = r2(p["drop"] * MAX_TRAMPOLINE_HEIGHT / p["height"])
            p["height"] = MAX_TRAMPOLINE_HEIGHT
        if loc == "Backyard":
            p.update(BACKYARD_RAMP.get(i, {}))
        plans.append((kind, p))
    return plans


def build_location(name, location_id, plans, uids, rng, pirate=False):
    levels = []
    for i, (kind, p) in enumerate(plans):
        lv = Level(name, i, uids[i], kind, random.Random(rng.random()), p)
        lv.cannons = []
        lv.build()
        levels.append(lv)
    holder = node(name + "Levels0", active=False, components=[{"type": "LocationDefinition"}],
                  children=[lv.level_node() for lv in levels])
    th = THEMES[name]
    width = SPACING * len(levels) + 30
    static = [box("Ground", (width / 2 - 15, -0.5, 10), (width, 1.0, 70), th["ground"])]
    dynamic = []
    cannons = []
    for lv in levels:
        static.extend(lv.static)
        dynamic.extend(lv.dynamic)
        cannons.extend(lv.cannons)
    scenery_children = [node("Static", children=static), node("Dynamic", children=dynamic)]
    if cannons:
        scenery_children.append(node("Cannons", children=cannons))
    scenery = node(name + "Scenery0", components=[{"type": "Location3DObject", "sceneStatic": "Static",
                                                   "sceneDynamic": "Dynamic"}], children=scenery_children)
    return holder, scenery, levels


def multiplayer_location():
    name = "Arena"
    th = THEMES[name]
    h, drop, aim = 4.0, 4.0, 26.0
    d, t = reach(aim, drop)
    radii = [0.8, 1.35, 2.0]
    lanes = []
    static = [box("Ground", (0, -0.5, 8), (40, 1.0, 50), th["ground"])]
    for k, x in enumerate((-3.0, 3.0)):
        lanes.append((x, d))
        static.append(box("Podium%d" % k, (x, h / 2, -1.1), (3, h, 3.2), th["platform"]))
    multi = node("Race", components=[{"type": "MultiJump", "start": ["./Start0", "./Start1"],
                                      "target": ["./Target0", "./Target1"], "outOfBoundsArea": "Level01/OutOfBounds"}],
                 children=[node("Start0", (-3.0, h, 0)), node("Start1", (3.0, h, 0)),
                           node("Target0", (-3.0, 0, d), children=zones(radii)),
                           node("Target1", (3.0, 0, d), children=zones(radii))])
    oob = trigger_box("OutOfBounds", (0, 2.5, d + 9.0), (20.0, 5.0, 10.0), [{"type": "OutOfBoundsArea"}])
    static.append(box("Barrier", (0, 0.5, d + 3.8), (16.0, 1.0, 0.3), [0.9, 0.9, 0.9, 1], tag="Crash"))
    level = node("Level01", (0, 0, 0), components=[{"type": "LevelDefinition", "levelType": "Multiplayer",
                                                    "uniqueId": "1000-001", "unlocked": True,
                                                    "cameraStyle": "Default",
                                                    "challenges": [{"id": 1, "type": "LandOnTarget", "targetValue": 1},
                                                                   {"id": 2, "type": "Score", "targetValue": 400}]}],
                 children=[multi, oob])
    holder = node("ArenaLevels0", active=False, components=[{"type": "LocationDefinition"}], children=[level])
    scenery = node("ArenaScenery0", components=[{"type": "Location3DObject", "sceneStatic": "Static",
                                                 "sceneDynamic": "Dynamic"}],
                   children=[node("Static", children=static), node("Dynamic")])
    return holder, scenery


PIRATE_STORIES = [
    ["100a-2-004", "100a-2-014", "100a-1-010", "100a-1-001", "100a-2-015"],
    ["100a-1-006", "100a-2-019", "100a-1-017", "100a-1-005", "100a-1-002"],
    ["100a-1-019", "100a-2-008", "100a-2-006", "100a-1-008", "100a-1-007"],
    ["100a-2-013", "100a-1-015", "100a-2-018", "100a-2-020", "100a-1-016"],
    ["100a-1-018", "100a-1-004", "100a-1-013", "100a-1-015", "100a-2-003"],
    ["100a-2-016", "100a-2-020", "100a-2-012", "100a-1-003", "100a-2-017"],
]

MAP_LOCATIONS = [("Backyard", 1), ("Harbour", 2), ("Canyon", 3), ("Snowpeak", 4), ("Funfair", 5), ("Volcano", 6)]
LEVELS_PER_LOCATION = 10


def with_renderers(n):
    """A node's look ("visual") becomes its MeshRenderer component."""
    vis = n.pop("visual", None)
    if vis is not None:
        n.setdefault("components", []).append(dict({"type": "MeshRenderer"}, **vis))
    for child in n.get("children", []):
        with_renderers(child)
    return n


def write(path, tree):
    with_renderers(tree)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "templates")
    rng = random.Random(20261223)
    summary = []
    for loc_index, (name, lid) in enumerate(MAP_LOCATIONS):
        plans = plan_location(name, loc_index, LEVELS_PER_LOCATION, rng)
        uids = ["%d-%03d" % (lid, i + 1) for i in range(LEVELS_PER_LOCATION)]
        holder, scenery, levels = build_location(name, lid, plans, uids, rng)
        write(os.path.join(out, "Locations", name, "Levels0.json"), holder)
        write(os.path.join(out, "Locations", name, "Scenery0.json"), scenery)
        summary.append((name, len(levels)))

    pirate_uids = sorted({u for s in PIRATE_STORIES for u in s})
    plans = []
    for i, uid in enumerate(pirate_uids):
        tier = 2 + i % 4
        p = plan_single(rng, tier, i)
        p["unlocked"] = True
        p["crash"] = i % 2 == 0
        p["soft"] = i % 3 == 0
        p["prop"] = PROPS[i % len(PROPS)]
        p["trampoline"] = i % 9 == 4
        p["rail"] = i % 8 == 6
        p["challenges"] = rng.sample(["Score", "FrontFlips", "BackFlips", "JumpThroughArea"], 1)
        plans.append(("PirateWorld", p))
    holder, scenery, levels = build_location("PirateIsland", 100, plans, pirate_uids, rng, pirate=True)
    write(os.path.join(out, "Locations", "PirateIsland", "Levels0.json"), holder)
    write(os.path.join(out, "Locations", "PirateIsland", "Scenery0.json"), scenery)
    summary.append(("PirateIsland", len(levels)))

    holder, scenery = multiplayer_location()
    write(os.path.join(out, "Locations", "Arena", "Levels0.json"), holder)
    write(os.path.join(out, "Locations", "Arena", "Scenery0.json"), scenery)
    summary.append(("Arena", 1))

    write(os.path.join(out, "Prefabs", "CannonBall.json"),
          node("CannonBall", layer=LAYER_PROJECTILES,
               components=[{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody", "mass": 3.0},
                           {"type": "DestroyAfterTime", "timer": 4.0}],
               visual=visual("sphere", [0.1, 0.1, 0.12, 1], radius=0.25)))
    for name, n in summary:
        print("%-13s %2d levels" % (name, n))


if __name__ == "__main__":
    main()
