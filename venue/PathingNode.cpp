/*
 * Registers both neighbour references by name so that scene data can fill them.
 */
#include "venue/PathingNode.h"

VQ_DEFINE_TYPE(PathingNode)

void PathingNode::Register(engine::TypeInfo& type) {
    type.Field("closestNode1", &PathingNode::closestNode1).Field("closestNode2", &PathingNode::closestNode2);
}
