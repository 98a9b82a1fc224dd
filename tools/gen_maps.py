#!/usr/bin/env python3
"""Writes the nineteen free-roam maps, assets/scenes/"Hra".json and "Hra 2".json ... "Hra 19".json.

Each map is a city on a grid of blocks cut by streets, built from a seed and a few parameters (the MAPS
table): blocks hold buildings (with props on roofs and against walls) or parks (scenery that swaps its
near and far versions, a fountain effect, benches shown while the player is in the park); cars drive
closed loops round blocks; humans patrol the pavements and a few guards chase the creature; spawn and
food points stand at crossings; billboards face the camera; a river and a catch basin below the world
remove what falls in; unseen walls close the ground's edge. Buildings stand at their lots' street sides
and spawn points look down a street into the city, so a creature running along a street reaches what
lines it. Templates are placed by path (assets/resources/Prefabs/README.md lists them).

Run from the repository root: python3 tools/gen_maps.py      (writes every map)
                              python3 tools/gen_maps.py "Hra 7"   (one map)
"""
import random
import sys

from assetlib import write_lines

# Building templates: footprint (x, z), height.
BUILDINGS = {
    "House": ((8, 8), 6), "Villa": ((10, 12), 7), "Shop_Small": ((6, 6), 4), "Block": ((12, 12), 14),
    "Office": ((14, 14), 20), "Tower": ((10, 10), 30), "Warehouse": ((18, 12), 8),
}
# Which buildings a district prefers, with weights.
DISTRICTS = {
    "suburb": {"House": 5, "Villa": 3, "Shop_Small": 2},
    "town": {"House": 3, "Shop_Small": 3, "Block": 3, "Villa": 1},
    "downtown": {"Block": 3, "Office": 4, "Tower": 3, "Shop_Small": 1},
    "docks": {"Warehouse": 5, "Block": 2, "Shop_Small": 2},
    "mixed": {"House": 2, "Villa": 1, "Shop_Small": 2, "Block": 2, "Office": 2, "Tower": 1, "Warehouse": 1},
}
CARS = ["Sedan", "Taxi", "Van", "Truck"]
PROPS = ["Crate", "Barrel", "Sign"]
WALL_GAP = 3.0  # free ground between a building's walls and its lot's edge

# name: seed, blocks (x, z), block size, street width, lots per block (1, 2 or 4 weights), district,
# park share, cars, humans, guards, billboards, river
MAPS = [
    ("Hra", 1, (4, 4), 32, 12, (1, 2, 3), "town", 0.15, 8, 20, 2, 4, True),
    ("Hra 2", 2, (3, 3), 30, 12, (2, 3, 1), "suburb", 0.2, 5, 14, 1, 2, False),
    ("Hra 3", 3, (5, 4), 36, 14, (1, 2, 4), "downtown", 0.1, 12, 26, 3, 6, False),
    ("Hra 4", 4, (6, 3), 30, 10, (2, 2, 2), "docks", 0.1, 9, 16, 2, 3, True),
    ("Hra 5", 5, (4, 5), 34, 12, (1, 3, 2), "mixed", 0.2, 10, 22, 2, 5, False),
    ("Hra 6", 6, (3, 5), 40, 14, (1, 1, 4), "downtown", 0.1, 10, 24, 4, 4, True),
    ("Hra 7", 7, (5, 5), 30, 11, (3, 2, 1), "suburb", 0.25, 10, 28, 1, 3, False),
    ("Hra 8", 8, (7, 4), 32, 12, (1, 2, 3), "mixed", 0.12, 16, 30, 3, 7, True),
    ("Hra 9", 9, (3, 3), 44, 16, (0, 1, 4), "downtown", 0.0, 8, 18, 2, 4, False),
    ("Hra 10", 10, (6, 6), 30, 12, (2, 2, 2), "town", 0.18, 18, 36, 3, 6, True),
    ("Hra 11", 11, (4, 3), 38, 12, (1, 1, 2), "docks", 0.15, 7, 14, 2, 2, True),
    ("Hra 12", 12, (5, 3), 34, 13, (2, 2, 1), "suburb", 0.3, 8, 20, 1, 4, False),
    ("Hra 13", 13, (4, 6), 32, 12, (1, 2, 3), "mixed", 0.15, 14, 30, 3, 5, False),
    ("Hra 14", 14, (7, 7), 28, 10, (2, 1, 1), "town", 0.2, 20, 40, 4, 8, True),
    ("Hra 15", 15, (2, 4), 46, 16, (0, 1, 3), "downtown", 0.1, 6, 16, 2, 3, False),
    ("Hra 16", 16, (5, 5), 36, 12, (1, 2, 2), "mixed", 0.1, 15, 32, 3, 6, True),
    ("Hra 17", 17, (6, 4), 30, 12, (3, 2, 1), "suburb", 0.2, 12, 26, 2, 5, False),
    ("Hra 18", 18, (8, 5), 30, 11, (1, 2, 3), "town", 0.1, 20, 38, 4, 8, True),
    ("Hra 19", 19, (8, 8), 32, 12, (1, 2, 3), "mixed", 0.12, 26, 48, 5, 10, True),
]


CAR_VIEW_IDS = 900000  # scene view numbers of the cars: 900001 and up


def r2(v):
    return round(v, 2)


def box_renderer(size, colour, center=(0, 0, 0)):
    c = {"type": "MeshRenderer", "box_size": [r2(s) for s in size], "materials": [{"color": list(colour)}]}
    if any(center):
        c["box_center"] = [r2(v) for v in center]
    return c


class Map:
    def __init__(self, name, seed, blocks, block, street, lots, district, parks, cars, humans, guards,
                 billboards, river):
        self.name = name
        self.rng = random.Random(seed * 7919 + 17)
        self.nx, self.nz = blocks
        self.block, self.street = block, street
        self.lot_weights = lots
        self.district = DISTRICTS[district]
        self.park_share = parks
        self.car_count, self.human_count, self.guard_count = cars, humans, guards
        self.billboard_count = billboards
        self.river = river
        self.cell = block + street
        self.width = self.nx * self.cell + street
        self.depth = self.nz * self.cell + street
        self.next_id = 1
        self.objects = []

    def id(self):
        self.next_id += 1
        return self.next_id - 1

    def obj(self, name, position=None, components=None, children=None, **extra):
        o = {"id": self.id(), "name": name}
        if position is not None:
            o["position"] = [r2(v) for v in position]
        o.update(extra)
        if components:
            o["components"] = components
        if children:
            o["children"] = children
        return o

    # Geometry of the grid: block centres and the street lines between them.
    def block_centre(self, i, j):
        return (-self.width / 2 + self.street + self.block / 2 + i * self.cell,
                -self.depth / 2 + self.street + self.block / 2 + j * self.cell)

    def crossing(self, i, j):
        """Centre of the crossing at the corner before block (i, j); i in 0..nx, j in 0..nz."""
        return (-self.width / 2 + self.street / 2 + i * self.cell, -self.depth / 2 + self.street / 2 + j * self.cell)

    def ring(self, i, j, inset):
        """Corners round block (i, j), `inset` units out from its edge, counter-clockwise."""
        cx, cz = self.block_centre(i, j)
        h = self.block / 2 + inset
        return [(cx - h, cz - h), (cx + h, cz - h), (cx + h, cz + h), (cx - h, cz + h)]

    # ---------------------------------------------------------------------------------------------
    def build(self):
        self.parks = []
        self.built = []
        for j in range(self.nz):
            for i in range(self.nx):
                (self.parks if self.rng.random() < self.park_share else self.built).append((i, j))
        if not self.built:  # every map has buildings to smash
            self.built.append(self.parks.pop())

        self.static_root()
        self.setup()
        self.city()
        self.traffic()
        self.people()
        self.scenery()
        self.billboards()
        self.hazards()
        room = self.obj("Room", tag="Room")
        self.bounds()
        self.match(room)
        return {"objects": self.objects}

    def match(self, room):
        """The match controller among the online objects: its scene view, the scene's own camera over the
        city, the food points, both teams on the spawn points, the object shown while not paused, and the
        feed of arrivals and departures that answers the controller's "PlayerJoinedTeam"."""
        camera = self.obj("Room Camera", (0, 45, -self.depth / 2 - 25), [
            {"type": "Camera", "field_of_view": 60, "far_clip": 600}], rotation=[40, 0, 0])
        helper = self.obj("EnableHelper", (0, 0, 0), tag="EnableHelper")
        spawn = [{"object": p["id"]} for p in self.spawn_points["children"]]
        room["components"] = [
            {"type": "RoomView", "observed": []},
            {"type": "RoomMultiplayerMenu", "roomCamera": {"object": camera["id"]},
             "bodyNaZradlo": [{"object": f["id"]} for f in self.food_points["children"]],
             "team_1": {"teamName": "TEAM A", "spawnPoints": spawn},
             "team_2": {"teamName": "TEAM B", "spawnPoints": spawn}},
            {"type": "WhoKilledWho"}]
        room["children"] = [camera, helper]
        self.online.setdefault("children", []).append(room)

    def static_root(self):
        pave = (0.45, 0.45, 0.47, 1)
        children = [self.obj("Ground", (0, 0, 0), [
            {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [self.width + 40, 1, self.depth + 40]},
            {"type": "NavMeshSurface", "center": [0, -0.1, 0], "size": [self.width, 0.2, self.depth]},
            box_renderer((self.width + 40, 0.1, self.depth + 40), (0.30, 0.42, 0.25, 1), (0, -0.05, 0))])]
        for j in range(self.nz):
            for i in range(self.nx):
                cx, cz = self.block_centre(i, j)
                colour = (0.33, 0.5, 0.28, 1) if (i, j) in self.parks else pave
                children.append(self.obj("Pavement %d-%d" % (i, j), (cx, 0, cz),
                                         [box_renderer((self.block + 3, 0.12, self.block + 3), colour, (0, 0.06, 0))]))
        self.objects.append(self.obj("Static", (0, 0, 0), [{"type": "StaticBatching"}], children))

    def bounds(self):
        """Unseen walls round the ground's edge: a creature that runs out of the city turns back instead of
        stepping off into the void for the rest of its session."""
        w, d, h = self.width + 40, self.depth + 40, 12
        walls = [("North", (0, h / 2, d / 2 + 0.5), (w + 2, h, 1)), ("South", (0, h / 2, -d / 2 - 0.5), (w + 2, h, 1)),
                 ("East", (w / 2 + 0.5, h / 2, 0), (1, h, d + 2)), ("West", (-w / 2 - 0.5, h / 2, 0), (1, h, d + 2))]
        self.objects.append(self.obj("Bounds", (0, 0, 0), children=[
            self.obj("Edge " + n, pos, [{"type": "BoxCollider", "size": list(size)}]) for n, pos, size in walls]))

    def setup(self):
        online = self.obj("OnlineOnly", (0, 0, 0), children=[
            self.obj("Arena Sign", (0, 8, -self.depth / 2 - 6), [box_renderer((12, 3, 0.3), (0.9, 0.2, 0.2, 1))])])
        single = self.obj("SingleOnly", (0, 0, 0), children=[
            self.obj("Welcome Sign", (0, 8, -self.depth / 2 - 6), [box_renderer((12, 3, 0.3), (0.2, 0.6, 0.9, 1))])])
        spots = [(i, j) for i in range(self.nx + 1) for j in range(self.nz + 1)]
        self.rng.shuffle(spots)
        n_spawn = max(3, min(8, len(spots) // 3))
        spawn = [self.obj("Spawn %d" % (k + 1), (*self.xz(spots[k]), ), rotation=[0, self.rng.choice(self.inward(spots[k])), 0])
                 for k in range(n_spawn)]
        n_food = max(4, min(14, len(spots) - n_spawn))
        food = []
        for k in range(n_food):
            x, _, z = self.xz(spots[(n_spawn + k) % len(spots)])
            food.append(self.obj("Food %d" % (k + 1), (x + self.rng.choice([-3, 3]), 0, z + self.rng.choice([-3, 3]))))
        food_root = self.obj("FoodPoints", (0, 0, 0), [{"type": "GizmoVisualizer"}], food)
        self.online, self.food_points = online, food_root
        self.spawn_points = self.obj("SpawnPoints", (0, 0, 0), [{"type": "SpawnController"}], spawn)
        self.objects += [online, single, food_root, self.spawn_points]
        self.objects.append(self.obj("Typhry", (0, 0, 0), [
            {"type": "AudioSource", "clip": {"asset": "Sound/Maps/City"}, "loop": True},
            {"type": "typhry", "MPObjekty": [{"object": online["id"]}, {"object": single["id"]}],
             "CatMealSP": {"asset": "Prefabs/World/CatMeal"}, "GrandChild": {"object": food_root["id"]},
             "FPS": {"asset": "Prefabs/World/FPS"}}]))

    def inward(self, crossing):
        """Headings (yaw: 0 faces +z, 90 +x) of the streets that lead from a crossing into the city, so a
        creature starting there looks down a street rather than off the edge of the map."""
        i, j = crossing
        return [yaw for yaw, ok in ((0, j < self.nz), (90, i < self.nx), (180, j > 0), (270, i > 0)) if ok]

    def xz(self, crossing):
        x, z = self.crossing(*crossing)
        return (x, 0, z)

    # ---------------------------------------------------------------------------------------------
    def lots(self, i, j):
        """Lots of a built block: (centre x, centre z, size x, size z)."""
        cx, cz = self.block_centre(i, j)
        n = self.rng.choices([1, 2, 4], weights=self.lot_weights)[0]
        b = self.block
        if n == 1:
            return [(cx, cz, b, b)]
        if n == 2:
            if self.rng.random() < 0.5:
                return [(cx - b / 4, cz, b / 2, b), (cx + b / 4, cz, b / 2, b)]
            return [(cx, cz - b / 4, b, b / 2), (cx, cz + b / 4, b, b / 2)]
        return [(cx + sx * b / 4, cz + sz * b / 4, b / 2, b / 2) for sx in (-1, 1) for sz in (-1, 1)]

    def pick_building(self, lot_x, lot_z):
        fits = []
        for name, weight in self.district.items():
            (fx, fz), _ = BUILDINGS[name]
            for yaw in (0, 90, 180, 270):
                w, d = (fx, fz) if yaw in (0, 180) else (fz, fx)
                if w + WALL_GAP <= lot_x and d + WALL_GAP <= lot_z:
                    fits.append((name, yaw, weight))
        if not fits:
            return None
        name, yaw, _ = self.rng.choices(fits, weights=[f[2] for f in fits])[0]
        return name, yaw

    def frontage(self, i, j, lot, w, d, n):
        """Where a w x d building stands in its lot: against the lot's street sides, WALL_GAP / 2 behind the
        block's edge, so its hit zone (the trigger round its walls) reaches the pavement a creature runs
        along. A lot with streets on both sides of an axis (the whole block's width) takes one of them by
        the building's number."""
        cx, cz = self.block_centre(i, j)
        lx, lz, sx, sz = lot
        half = self.block / 2

        def along(centre, lot_c, lot_size, size, pick):
            lo_street = abs((lot_c - lot_size / 2) - (centre - half)) < 1e-6
            hi_street = abs((lot_c + lot_size / 2) - (centre + half)) < 1e-6
            if lo_street and hi_street:
                hi_street, lo_street = pick, not pick
            if hi_street:
                return lot_c + lot_size / 2 - WALL_GAP / 2 - size / 2
            if lo_street:
                return lot_c - lot_size / 2 + WALL_GAP / 2 + size / 2
            return lot_c

        return along(cx, lx, sx, w, n % 2 == 0), along(cz, lz, sz, d, (n // 2) % 2 == 0)

    def city(self):
        buildings, props = [], []
        n = 0
        for (i, j) in self.built:
            for lot in self.lots(i, j):
                lx, lz, sx, sz = lot
                choice = self.pick_building(sx, sz)
                if not choice:
                    continue
                name, yaw = choice
                n += 1
                (fx, fz), height = BUILDINGS[name]
                w, d = (fx, fz) if yaw in (0, 180) else (fz, fx)
                lx, lz = self.frontage(i, j, lot, w, d, n)
                buildings.append({"template": "Prefabs/Buildings/" + name, "id": self.id(),
                                  "name": "%s %d" % (name, n), "position": [r2(lx), 0, r2(lz)],
                                  "rotation": [0, yaw, 0], "components": [{"type": "RoomView", "observed": []}]})
                if self.rng.random() < 0.6:  # something on the roof
                    px = lx + self.rng.uniform(-w / 4, w / 4)
                    pz = lz + self.rng.uniform(-d / 4, d / 4)
                    props.append(self.prop((px, height, pz)))
                if self.rng.random() < 0.5:  # something against a wall
                    side = self.rng.choice([-1, 1])
                    props.append(self.prop((lx + side * (w / 2 + 0.6), 0, lz + self.rng.uniform(-d / 3, d / 3))))
        self.objects.append(self.obj("City", (0, 0, 0), children=buildings))
        self.objects.append(self.obj("Props", (0, 0, 0), children=props))
        self.building_count = n

    def prop(self, pos):
        kind = self.rng.choice(PROPS)
        return {"template": "Prefabs/Props/" + kind, "name": kind, "position": [r2(v) for v in pos],
                "rotation": [0, self.rng.choice([0, 45, 90]), 0]}

    # ---------------------------------------------------------------------------------------------
    def traffic(self):
        roads, cars = [], []
        blocks = [(i, j) for j in range(self.nz) for i in range(self.nx)]
        self.rng.shuffle(blocks)
        n_roads = max(1, min(len(blocks), (self.car_count + 1) // 2))
        loop_len = 4 * (self.block + self.street)
        for k in range(n_roads):
            i, j = blocks[k]
            corners = self.ring(i, j, self.street / 2)
            if k % 2:  # every other loop runs the other way round
                corners.reverse()
            road = self.obj("Road %d" % (k + 1), (0, 0, 0),
                            [{"type": "SplinePath", "closed": True, "mode": "Linear"}],
                            [self.obj("P%d" % (m + 1), (x, 0, z)) for m, (x, z) in enumerate(corners)])
            roads.append(road)
        for c in range(self.car_count):
            road = roads[c % n_roads]
            kind = self.rng.choice(CARS)
            slot = c // n_roads
            cars.append({"template": "Prefabs/Cars/" + kind, "name": "%s %d" % (kind, c + 1),
                         "position": road["children"][0]["position"],
                         "components": [{"type": "SplineFollower", "spline": {"object": road["id"]},
                                         "speed": r2(self.rng.uniform(5, 9)),
                                         "distance": r2((slot * loop_len / 2 + self.rng.uniform(0, 8)) % loop_len),
                                         "end": "Loop"},
                                        # cars have no object id of their own: their views are numbered apart
                                        {"type": "RoomView", "observed": [], "viewID": CAR_VIEW_IDS + c + 1}]})
        self.objects.append(self.obj("Roads", (0, 0, 0), children=roads))
        self.objects.append(self.obj("Traffic", (0, 0, 0), children=cars))

    # ---------------------------------------------------------------------------------------------
    def people(self):
        routes, people = [], []
        pair_blocks = [(i, j) for j in range(self.nz) for i in range(self.nx)]
        total = self.human_count + self.guard_count
        for h in range(total):
            i, j = self.rng.choice(pair_blocks)
            corners = self.ring(i, j, 1.8)
            start = self.rng.randrange(4)
            count = self.rng.choice([2, 3, 4])
            pts = [corners[(start + m) % 4] for m in range(count)]
            route = self.obj("Route %d" % (h + 1), (0, 0, 0),
                             children=[self.obj("P%d" % (m + 1), (x, 0, z)) for m, (x, z) in enumerate(pts)])
            routes.append(route)
            guard = h >= self.human_count
            female = not guard and h % 2 == 1
            x0, z0 = pts[0]
            t = self.rng.uniform(0.1, 0.9)
            x1, z1 = pts[1]
            spot = (x0 + (x1 - x0) * t, 0, z0 + (z1 - z0) * t)
            people.append(self.human(h + 1, spot, female, guard, route["id"]))
        self.objects.append(self.obj("Routes", (0, 0, 0), children=routes))
        self.objects.append(self.obj("People", (0, 0, 0), [{"type": "CachePlayerTagsOnAwake"}], people))

    def human(self, n, spot, female, guard, route_id):
        model_id = self.id()
        # Health drives standing and lying: a knock-down sets it to 0, the stand-up to 2. A frozen
        # character (its "States" switched off) stays in "Still" until the player comes near.
        up = {"type": "AI.HealthTrigger", "threshold": 0, "below": False, "target_state": "Patrol"}
        down = {"type": "AI.HealthTrigger", "threshold": 0, "below": True, "target_state": "Still"}
        still = self.obj("Still", components=[{"type": "AI.IdleState"}, up])
        if guard:
            states = [
                still,
                self.obj("Patrol", components=[{"type": "AI.PatrolState"}, down,
                                               {"type": "InSameLayerTrigger", "target_state": "Chase"}]),
                self.obj("Chase", components=[{"type": "AI.ChaseState"}, down,
                                              {"type": "IsOnJammedTrigger", "target_state": "Rest"}]),
                self.obj("Rest", components=[{"type": "AI.IdleState"}]),
            ]
            finder = {"type": "AI.TargetFinder", "tag": "PlayerNinja", "moment": "OnInterval", "interval": 1}
            speed = 3.2
        else:
            states = [still, self.obj("Patrol", components=[{"type": "AI.PatrolState"}, down,
                                                            {"type": "IsOnJammedTrigger", "IsPatrol": True}])]
            finder = {"type": "AI.TargetFinder", "tag": "PlayerNinja"}
            speed = round(self.rng.uniform(1.2, 2.0), 2)
        select = "InstantiateSelectedFemale" if female else "InstantiateSelectedMale"
        body = {"id": self.id(), "name": ("Guard" if guard else "Woman" if female else "Man"),
                "tag": "female" if female else "male",
                "components": [
                    {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                    {"type": "Rigidbody", "mass": 70, "use_gravity": False, "constraints": 112},
                    {"type": "AudioSource", "clip": {"asset": "Sound/Humans/Scream"}, "play_on_awake": False},
                    {"type": "NavMeshAgent", "speed": speed, "radius": 0.35, "height": 1.8,
                     "stopping_distance": 0.3 if not guard else 2.5},
                    finder,
                    {"type": "AI.StateMachine", "health": 2},
                    {"type": "SetPatrolPoints", "patrolPoints": {"object": route_id}},
                    {"type": "vypniPostavu", "InstantiatedCharacter": True, "child": {"object": model_id}},
                    {"type": "zapniEnemy"}],
                "children": [
                    self.obj("States", children=states),
                    {"id": model_id, "name": "Model",
                     "components": [{"type": "InstantiateFromResources", select: True}]}]}
        return self.obj("Human %d" % n, spot, children=[body])

    # ---------------------------------------------------------------------------------------------
    def scenery(self):
        pieces, triggers = [], []
        n = 0
        for (i, j) in self.parks:
            cx, cz = self.block_centre(i, j)
            trees = self.rng.randint(4, 9)
            for _ in range(trees):
                n += 1
                pos = (cx + self.rng.uniform(-self.block / 2.5, self.block / 2.5), 0,
                       cz + self.rng.uniform(-self.block / 2.5, self.block / 2.5))
                pieces.append(self.tree(n, pos))
            benches = [self.obj("Bench %d" % (k + 1), (cx + dx, 0.4, cz + dz), [box_renderer((2, 0.8, 0.6), (0.5, 0.35, 0.2, 1))])
                       for k, (dx, dz) in enumerate([(-5, 0), (5, 0), (0, -5), (0, 5)])]
            triggers.append(self.obj("Park %d-%d" % (i, j), (cx, 0, cz), [
                {"type": "BoxCollider", "is_trigger": True, "center": [0, 2, 0], "size": [self.block, 4, self.block]},
                {"type": "zapniPrefab_trigger", "Hideobjects": [{"object": b["id"]} for b in benches]}], benches))
            triggers.append(self.obj("Fountain %d-%d" % (i, j), (cx, 0, cz), [
                box_renderer((4, 0.8, 4), (0.6, 0.6, 0.65, 1), (0, 0.4, 0)),
                {"type": "ParticleSystem", "play_on_awake": False, "emission_rate": 30, "start_color": [0.6, 0.8, 1, 1]},
                {"type": "SphereCollider", "is_trigger": True, "radius": 10},
                {"type": "zapniParticle"}]))
        # Street trees along the pavements of built blocks.
        for (i, j) in self.built:
            if self.rng.random() < 0.5:
                for (x, z) in self.ring(i, j, 0.9):
                    n += 1
                    pieces.append(self.tree(n, (x, 0, z)))
        # The shop: its stalls appear a second after load, then only while the player stands by them.
        i, j = self.rng.choice(self.built)
        x, z = self.ring(i, j, 2.5)[0]
        stalls = [self.obj("Stall %d" % (k + 1), (x + k * 2.5, 1, z), [box_renderer((2, 2, 1.5), (0.9, 0.6, 0.2, 1))])
                  for k in range(3)]
        light = self.obj("Shop Light", (x, 4, z), [box_renderer((0.5, 0.5, 0.5), (1, 1, 0.6, 1))], active=False)
        triggers.append(self.obj("Shop", (x, 0, z), [
            {"type": "BoxCollider", "is_trigger": True, "center": [2.5, 2, 0], "size": [10, 4, 6]},
            {"type": "zapniPrefab_trigger", "Hideobjects": [{"object": s["id"]} for s in stalls]},
            {"type": "zapniPredmet", "obj": {"object": light["id"]}}], stalls + [light]))
        self.objects.append(self.obj("Scenery", (0, 0, 0), children=pieces))
        self.objects.append(self.obj("Triggers", (0, 0, 0), children=triggers))

    def tree(self, n, pos):
        near = self.obj("Near", (0, 0, 0), children=[
            self.obj("Trunk", (0, 1.5, 0), [box_renderer((0.4, 3, 0.4), (0.4, 0.28, 0.15, 1))]),
            self.obj("Crown", (0, 4, 0), [box_renderer((2.6, 2.6, 2.6), (0.2, 0.5, 0.2, 1))])], active=False)
        far = self.obj("Far", (0, 0, 0), [box_renderer((2, 5, 2), (0.22, 0.45, 0.2, 1), (0, 2.5, 0))], active=False)
        return self.obj("Tree %d" % n, pos, [
            {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.5, 3, 0.5]},
            {"type": "zapniPrefab", "BlizkyObjekt": {"object": near["id"]}, "VzdalenyObjekt": {"object": far["id"]}}],
            [near, far])

    def billboards(self):
        boards = []
        for k in range(self.billboard_count):
            i = self.rng.randrange(self.nx + 1)
            j = self.rng.randrange(self.nz + 1)
            x, _, z = self.xz((i, j))
            x += self.rng.choice([-1, 1]) * (self.street / 2 - 1)
            comps = [box_renderer((5, 2.5, 0.2), (0.95, 0.95, 0.85, 1)), {"type": "RotateAround"}]
            children = []
            if k % 3 == 2:  # a screen board: blank while its screen is off
                screen = self.obj("Screen", (0, 0, -0.15), [box_renderer((4.6, 2.1, 0.05), (0.1, 0.1, 0.3, 1))])
                children.append(screen)
                comps[1]["Banner"] = {"object": screen["id"], "component": "MeshRenderer"}
            boards.append(self.obj("Billboard %d" % (k + 1), (x, 7, z), comps, children))
        self.objects.append(self.obj("Billboards", (0, 0, 0), children=boards))

    def hazards(self):
        hazards = [self.obj("Basin", (0, -40, 0), [
            {"type": "BoxCollider", "is_trigger": True, "size": [self.width + 400, 20, self.depth + 400]},
            {"type": "Destroy"}])]
        if self.river:
            z = self.depth / 2 + 14
            hazards.append(self.obj("River", (0, -1, z), [
                box_renderer((self.width + 40, 0.2, 10), (0.15, 0.35, 0.7, 1)),
                {"type": "BoxCollider", "is_trigger": True, "size": [self.width + 40, 2, 10]},
                {"type": "voda"}, {"type": "Destroy"}]))
        hazards.append(self.obj("Opening Fireworks", (0, 25, 0), [
            {"type": "ParticleSystem", "loop": False, "duration": 4, "emission_rate": 60, "start_color": [1, 0.8, 0.3, 1]},
            {"type": "Time_destroy", "cas": 6}]))
        self.objects.append(self.obj("Hazards", (0, 0, 0), children=hazards))


def main(argv):
    wanted = set(argv[1:])
    for row in MAPS:
        if wanted and row[0] not in wanted:
            continue
        doc = Map(*row).build()
        write_lines("scenes/" + row[0], doc["objects"])


if __name__ == "__main__":
    main(sys.argv)
