#!/usr/bin/env bash
# Three players at one table of the lobby test scene, as real processes on 127.0.0.1: ALPHA makes
# "CHAT1", BRAVO and CHARLIE join it; each prints the member list, BRAVO and CHARLIE chat, and the
# chat history is printed as every player sees it.
#
#   tests/acceptance/lobby_chat.sh [path/to/dino]      (build/app/dino by default)
set -euo pipefail
DINO=${1:-build/app/dino}
WORK=$(mktemp -d /tmp/dino-lobby-chat-XXXXXX)
PANEL=/LobbyCanvas/RoomPanel
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

"$DINO" roomd --port 0 > "$WORK/roomd.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q "listening on 127.0.0.1:" "$WORK/roomd.out" && break; sleep 0.1; done
PORT=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$WORK/roomd.out" | head -1)

online() {  # NICK
    printf 'until scene menu within 20\nload LobbyTest\nroom nick %s\nroom connect 0.9\nuntil room state in_lobby within 10\n' "$1"
}
cat > "$WORK/a.txt" <<EOF
$(online ALPHA)
room create CHAT1 4 3000
until room state in_room within 5
room share
send $PANEL launch
until text $PANEL/Members/List "CHARLIE" within 60
print $PANEL/Members/List
until shown "CHARLIE : hello all" within 60
print $PANEL/ChatView/Content/History
EOF
join() {  # NICK
    printf '%s\nuntil room listed CHAT1 within 20\nroom join CHAT1\nuntil room state in_room within 10\nsend %s launch\n' \
        "$(online "$1")" "$PANEL"
}
cat > "$WORK/b.txt" <<EOF
$(join BRAVO)
until text $PANEL/Members/List "CHARLIE" within 60
print $PANEL/Members/List
key Return
type $PANEL/Input "hi <b>x</b>"
key Return
until shown "CHARLIE : hello all" within 60
print $PANEL/ChatView/Content/History
EOF
cat > "$WORK/c.txt" <<EOF
$(join CHARLIE)
until shown "BRAVO : hi <b>x</b>" within 60
print $PANEL/Members/List
key Return
type $PANEL/Input "hello all"
key Return
until shown "CHARLIE : hello all" within 10
print $PANEL/ChatView/Content/History
EOF

players=()
run() {  # NAME
    "$DINO" --quiet --room "127.0.0.1:$PORT" --data-dir "$WORK/data-$1" --script "$WORK/$1.txt" > "$WORK/$1.out" 2>&1 &
    pids+=($!)
    players+=($!)
}
run a; sleep 2; run b; sleep 1; run c
status=0
for p in "${players[@]}"; do wait "$p" || status=1; done
for n in a b c; do
    echo "== $n"
    cat "$WORK/$n.out"
done
exit $status
