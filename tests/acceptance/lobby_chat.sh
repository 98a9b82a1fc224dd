#!/usr/bin/env bash
# Three players at one table of the lobby test scene, as real processes on 127.0.0.1: ALPHA makes
# "CHAT1", BRAVO and CHARLIE join it from its button in the table panel; each prints the member list,
# BRAVO and CHARLIE chat, and the chat history is printed as every player sees it.
#
#   tests/acceptance/lobby_chat.sh [path/to/dino]      (build/app/dino by default)
set -euo pipefail
DINO=${1:-build/app/dino}
WORK=$(mktemp -d /tmp/dino-lobby-chat-XXXXXX)
LOBBY=/Lobby/TableLobby
LIST=$LOBBY/RoomPanel/Members/ListMemberText
INPUT=$LOBBY/RoomPanel/Chat/TextSend
HISTORY=$LOBBY/RoomPanel/Chat/ChatScroll/Viewport/Content/TextChat
TABLE="\"$LOBBY/TablePanel/PositBtnRoom/btnRoom(Clone)\""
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
    printf 'until scene menu within 20\nroom nick %s\nload LobbyTest\nuntil room state in_lobby within 10\n' "$1"
}
cat > "$WORK/a.txt" <<EOF
$(online ALPHA)
room create CHAT1 4 3000
until room state in_room within 5
room share
send $LOBBY ShowRoomPanel
until text $LIST "CHARLIE" within 60
print $LIST
until shown "CHARLIE : hello all" within 60
print $HISTORY
EOF
join() {  # NICK
    printf '%s\nuntil room listed CHAT1 within 20\nuntil exists %s within 5\nclick %s\n' "$(online "$1")" "$TABLE" "$TABLE"
    printf 'until room state in_room within 10\nsend %s ShowRoomPanel\n' "$LOBBY"
}
cat > "$WORK/b.txt" <<EOF
$(join BRAVO)
until text $LIST "CHARLIE" within 60
print $LIST
key Return
type $INPUT "hi <b>x</b>"
key Return
until shown "CHARLIE : hello all" within 60
print $HISTORY
EOF
cat > "$WORK/c.txt" <<EOF
$(join CHARLIE)
until shown "BRAVO : hi <b>x</b>" within 60
print $LIST
key Return
type $INPUT "hello all"
key Return
until shown "CHARLIE : hello all" within 10
print $HISTORY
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
