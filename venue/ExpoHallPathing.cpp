/*
 * Plans a short guided walk and feeds it to the avatar one node at a time. StartWalking resolves
 * the pressed map button to a destination, fills activePath and sends its first node;
 * WalkingOnPath then waits for the shared isAutomatedWalking flag to drop, removes the node
 * reached and sends the next. The front of activePath is thus the node being walked to, and
 * walkingCo holds the wait that a new walk must stop.
 */
#include "venue/ExpoHallPathing.h"

#include <climits>

#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "venue/VenueLog.h"

VQ_DEFINE_TYPE(ExpoHallPathing)

void ExpoHallPathing::Register(engine::TypeInfo& type) {
    type.List("row1", &ExpoHallPathing::row1)
        .List("row2", &ExpoHallPathing::row2)
        .List("row3", &ExpoHallPathing::row3)
        .List("row4", &ExpoHallPathing::row4)
        .List("boothNodes", &ExpoHallPathing::boothNodes)
        .Method("StartWalking", &ExpoHallPathing::StartWalking);
}

namespace {
using Node = engine::Ref<engine::GameObject>;

// Returns the closest node nearer than best and lowers best to its distance, so calls over several
// lists can share one best and end with the overall nearest. Empty references are skipped, a tie
// keeps the earlier node, and null means nothing in this list beat best.
engine::GameObject* Nearest(const std::vector<Node>& list, const engine::Vector3& from, float& best) {
    engine::GameObject* found = nullptr;
    for (const Node& n : list) {
        if (!n) continue;
        float d = engine::Vector3::Distance(from, n->transform()->position());
        if (d < best) {
            best = d;
            found = n.get();
        }
    }
    return found;
}
} // namespace

void ExpoHallPathing::Awake() { target = Avatar(); }

engine::GameObject* ExpoHallPathing::Avatar() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    return avatar ? avatar->GetHumanoid() : nullptr;
}

ExpoHallPathing::NodeRow ExpoHallPathing::RowOf(const engine::GameObject* node) {
    if (!node || !node->transform()->parent()) return NodeRow::NONE;
    std::string name = node->transform()->parent()->gameObject()->name;
    if (name.find("Booth") != std::string::npos) return NodeRow::NONE;
    for (size_t at = name.find("Row"); at != std::string::npos; at = name.find("Row")) name.erase(at, 3);
    // At most two digits may remain, so std::stoi can neither throw nor overflow. "Row2" leaves
    // "2" and gives ROW2, "Row12" leaves 12 and gives NONE, and "Row 2" fails on its blank.
    if (name.empty() || name.size() > 2 || name.find_first_not_of("0123456789") != std::string::npos)
        return NodeRow::NONE;
    int row = std::stoi(name);
    return row >= 1 && row <= 4 ? static_cast<NodeRow>(row) : NodeRow::NONE;
}

std::vector<engine::Ref<engine::GameObject>>* ExpoHallPathing::RowList(NodeRow row) {
    switch (row) {
    case NodeRow::ROW1:
        return &row1;
    case NodeRow::ROW2:
        return &row2;
    case NodeRow::ROW3:
        return &row3;
    case NodeRow::ROW4:
        return &row4;
    default:
        return nullptr;
    }
}

void ExpoHallPathing::StartWalking(engine::GameObject* button) {
    // The old walk is dropped before any early return, so even a null button or one without a
    // destination cancels it.
    Ixo_OvrInputUtility::isAutomatedWalking = false;
    if (walkingCo) StopCoroutine(walkingCo);
    walkingCo = {};
    activePath.clear();
    if (!button) return;
    // The avatar may have been made after this component (a late sign-in): find it again.
    if (!target) target = Avatar();
    if (!target) {
        VenueLog::MissingOnce("IxoHumanoidManger", "guided walks");
        return;
    }
    const NodeRow row = RowOf(button);
    // Button and destination are paired by position: the third button under a "Row2" parent leads
    // to row2[2]. The order of the buttons and of the row list must stay in step.
    const int index = button->transform()->GetSiblingIndex();
    // Only rows 1 to 3 have destinations; other buttons are scene data errors.
    std::vector<Node>* destinations = row == NodeRow::ROW4 ? nullptr : RowList(row);
    if (!destinations || index < 0 || index >= static_cast<int>(destinations->size()) || !(*destinations)[index]) {
        engine::Debug::LogWarning("ExpoHallPathing: the map button '" + button->name +
                                  "' has no destination in its row; no walk");
        return;
    }
    destinationNode = (*destinations)[index];
    float best = static_cast<float>(1u << 31);
    engine::GameObject* first = nullptr;
    // best carries over from list to list, so first ends as the nearest node of all four. It stays
    // null only if no node is closer than the starting limit of 2147483648.
    for (const auto* list : {&row1, &row2, &row3, &boothNodes})
        if (engine::GameObject* n = Nearest(*list, target->transform()->position(), best)) first = n;
    if (!first) return;
    activePath.push_back(first);
    if (first != destinationNode.get()) {
        // From a booth node to a row 2 destination, RowOf gives NONE, so the nearest row 2 node is
        // put in between. If that node is the destination itself, the test below keeps it from
        // being added twice and the path has two nodes.
        if (RowOf(first) != row) {
            float near = static_cast<float>(1u << 31);
            if (engine::GameObject* n = Nearest(*destinations, first->transform()->position(), near))
                activePath.push_back(n);
        }
        if (activePath.back().get() != destinationNode.get()) activePath.push_back(destinationNode);
    }
    engine::Debug::Log("Guided walk to " + destinationNode->name + " over " + std::to_string(activePath.size()) +
                       " nodes");
    SendFirstNode();
    walkingCo = StartCoroutine(WalkingOnPath());
}

void ExpoHallPathing::SendFirstNode() {
    if (!target || activePath.empty()) return;
    target->SendMessage("StartAutomatedPathWalking",
                        engine::Value(engine::Ref<engine::Object>(activePath.front().get())),
                        engine::SendMessageOptions::DontRequireReceiver);
}

engine::Routine ExpoHallPathing::WalkingOnPath() {
    // One frame passes before the flag is first read, because StartWalking has just cleared it and
    // an immediate test could take the walk for finished.
    co_yield nullptr;
    while (Ixo_OvrInputUtility::isAutomatedWalking) co_yield nullptr;
    if (!activePath.empty()) activePath.erase(activePath.begin());
    if (!activePath.empty()) {
        SendFirstNode();
        // Each node gets a fresh coroutine, stored in walkingCo so that StartWalking can still
        // stop the walk at a later node.
        walkingCo = StartCoroutine(WalkingOnPath());
    }
}
