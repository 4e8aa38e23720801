// Joints: Bullet's constraints built from the joints' settings, and their
// emulated projection.
#include "engine/physics/detail/PhysicsWorldParts.h"

namespace engine::detail {

using namespace world_parts;

// ---- joints ----

void PhysicsWorld::DropConstraint(JointRec& j) {
    // Without a constraint there is nothing to undo, so a second call does no harm.
    if (!j.constraint) return;
    // The world keeps a plain pointer to the constraint, so it is taken out before the object is
    // destroyed. Both bodies must still exist here, since removal and the wake-up below reach them
    // through the constraint.
    world_->removeConstraint(j.constraint.get());
    // Bodies held asleep by the joint move on their own now.
    for (btRigidBody* b : {&j.constraint->getRigidBodyA(), &j.constraint->getRigidBodyB()})
        if (!b->isStaticOrKinematicObject()) b->activate(true);
    // Comes last because the loop above reads the two bodies from the constraint.
    j.constraint.reset();
}

// Bullet does not wake bodies when what they rest on goes away or changes.
void PhysicsWorld::WakeTouching(const btCollisionObject* obj) {
    // Goes through the dispatcher's manifolds for those with obj on one side. The number of
    // contact points is not checked, so a neighbour whose manifold is empty at the moment is woken
    // too.
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == obj   ? m->getBody1()
                                         : m->getBody1() == obj ? m->getBody0()
                                                                : nullptr;
        if (other && other->getUserIndex() == kProxyBody && !other->isKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// Compares the joint's state and bodies with what its constraint was built from, then keeps, drops
// or rebuilds it. ConfigureJoint supplies the frames and BuildConstraint the Bullet object.
void PhysicsWorld::SyncJoint(JointRec& j) {
    Joint* joint = j.joint;
    if (joint->broken_) {
        DropConstraint(j);
        return;
    }
    Rigidbody* own = joint->GetComponent<Rigidbody>();
    Rigidbody* other = joint->connectedBody();
    BodyRec* a = RecOf(own);
    BodyRec* b = RecOf(other);
    if (other && other == own) {
        // Clearing the flag makes the error appear once per change of settings instead of on each
        // call.
        if (!j.dirty) return;
        j.dirty = false;
        Debug::LogError("Joint on '" + joint->gameObject()->name + "' cannot connect its body to itself");
        DropConstraint(j);
        return;
    }
    if (j.connected != static_cast<const Object*>(other)) j.configured = false; // reconnected, or the body is gone
    // No connected body means an anchor in the world, which is fine; a connected body without a
    // record in the world holds the joint back.
    bool ready = a && a->inWorld && (!other || (b && b->inWorld));
    // The serials catch a record that kept its address but whose serial moved on since the build.
    if (j.constraint &&
        (j.dirty || j.a != a || j.b != b || !ready || (a && j.aSerial != a->serial) || (b && j.bSerial != b->serial)))
        DropConstraint(j);
    // While not ready, dirty stays as it is and a later call tries again. A constraint that
    // survived the test above still matches and is left alone.
    if (!ready || j.constraint) return;
    j.a = a;
    j.b = b;
    // Frames are worked out once per connection, from the poses at that moment. A later rebuild
    // reuses them, so it restores the first relative pose rather than freezing the current one.
    if (!j.configured) ConfigureJoint(j);
    BuildConstraint(j);
    j.dirty = false;
}

// The joint frame in A's object frame from anchor and axes; B's frame is
// whatever keeps the current relative pose.
void PhysicsWorld::ConfigureJoint(JointRec& j) {
    Joint* joint = j.joint;
    Transform* ta = joint->transform();
    Vector3 secondary = Vector3::up;
    if (auto* cj = dynamic_cast<CharacterJoint*>(joint)) secondary = cj->swingAxis();
    if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) secondary = cj->secondaryAxis();
    // An axis of nearly zero length cannot be normalized, so right stands in for it.
    Vector3 x = joint->axis().sqrMagnitude() > 1e-12f ? joint->axis().normalized() : Vector3::right;
    Vector3 z = Vector3::Cross(x, secondary);
    // A secondary axis parallel to x gives no plane. With axis (0,1,0) and secondary up the cross
    // product is zero; |x.y| is 1, not below 0.9, so forward is used because up would fail again.
    if (z.sqrMagnitude() < 1e-12f) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward);
    z = z.normalized();
    Vector3 y = Vector3::Cross(z, x);
    // The constructor takes its values row by row, so x, y and z end up as the columns of the
    // basis.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    // Bullet's transforms carry no scale, so the anchor is scaled here.
    j.frameA = btTransform(basis, ToBt(Vector3::Scale(ta->lossyScale(), joint->anchor())));
    btTransform worldFrame = Frame(ta->position(), ta->rotation()) * j.frameA;
    if (Rigidbody* other = joint->connectedBody()) {
        Transform* tb = other->transform();
        j.frameB = Frame(tb->position(), tb->rotation()).inverse() * worldFrame;
    } else {
        // The fixed body that BuildConstraint uses in place of B sits at the world origin, so its
        // frame is the world frame itself.
        j.frameB = worldFrame;
    }
    j.connected = joint->connectedBody();
    j.configured = true;
}

void PhysicsWorld::BuildConstraint(JointRec& j) {
    btRigidBody& ra = *j.a->body;
    btRigidBody& rb = j.b ? *j.b->body : btTypedConstraint::getFixedBody();
    // Bullet places a body's origin at its centre of mass, so the object-space frames are moved by
    // -com. With com (0,1,0), a frame at (0,3,0) becomes (0,2,0).
    btTransform fa = Frame(-j.a->com, Quaternion::identity) * j.frameA;
    btTransform fb = j.b ? Frame(-j.b->com, Quaternion::identity) * j.frameB : j.frameB;
    Joint* joint = j.joint;
    std::unique_ptr<btTypedConstraint> c;
    if (auto* cj = dynamic_cast<CharacterJoint*>(joint)) {
        // Bullet's twist range is symmetric: turn A's frame to the middle of it.
        float mid = 0.5f * (cj->lowTwistLimit() + cj->highTwistLimit()) * Mathf::Deg2Rad;
        // Limits of -20 and 70 degrees give mid 25 and half 45: the turned frame swings 45 either
        // way and covers the same range.
        float half = 0.5f * std::fabs(cj->highTwistLimit() - cj->lowTwistLimit()) * Mathf::Deg2Rad;
        btTransform twisted = fa * btTransform(btQuaternion(btVector3(1, 0, 0), mid));
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, twisted, fb);
        // The spans are in radians and kept at 0.001 or more, so a limit of zero still gives a
        // positive span. Swing 2 goes in first, then swing 1.
        cone->setLimit(std::max(1e-3f, cj->swing2Limit() * Mathf::Deg2Rad),
                       std::max(1e-3f, cj->swing1Limit() * Mathf::Deg2Rad), std::max(1e-3f, half));
        c = std::move(cone);
    } else if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) {
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, fa, fb, RO_XYZ);
        btVector3 lo, hi, alo, ahi;
        for (int i = 0; i < 3; ++i) {
            ConfigurableJointMotion m = i == 0 ? cj->xMotion() : i == 1 ? cj->yMotion() : cj->zMotion();
            float limit = std::fabs(cj->linearLimit());
            // Bullet reads equal limits as locked and a lower limit above the upper as free, hence
            // the pair 1 and -1 for free motion.
            lo[i] = m == ConfigurableJointMotion::Locked ? 0 : m == ConfigurableJointMotion::Limited ? -limit : 1;
            hi[i] = m == ConfigurableJointMotion::Locked ? 0 : m == ConfigurableJointMotion::Limited ? limit : -1;
        }
        ConfigurableJointMotion am[3] = {cj->angularXMotion(), cj->angularYMotion(), cj->angularZMotion()};
        // Only the X range may be lopsided; Y and Z are mirrored, so a limit of 30 becomes -30 to
        // 30.
        float alow[3] = {cj->lowAngularXLimit(), -std::fabs(cj->angularYLimit()), -std::fabs(cj->angularZLimit())};
        float ahigh[3] = {cj->highAngularXLimit(), std::fabs(cj->angularYLimit()), std::fabs(cj->angularZLimit())};
        for (int i = 0; i < 3; ++i) {
            if (am[i] == ConfigurableJointMotion::Locked) {
                alo[i] = ahi[i] = 0;
            } else if (am[i] == ConfigurableJointMotion::Limited) {
                alo[i] = alow[i] * Mathf::Deg2Rad;
                ahi[i] = ahigh[i] * Mathf::Deg2Rad;
            } else {
                alo[i] = 1;
                ahi[i] = -1;
            }
        }
        six->setLinearLowerLimit(lo);
        six->setLinearUpperLimit(hi);
        six->setAngularLowerLimit(alo);
        six->setAngularUpperLimit(ahi);
        c = std::move(six);
    } else {
        // Joints of the remaining kinds are held rigidly in all six directions.
        c = std::make_unique<btFixedConstraint>(ra, rb, fa, fb);
    }
    // The constraint keeps a pointer to this member, so the record must not move in memory while
    // the constraint lives.
    j.feedback = btJointFeedback();
    c->setJointFeedback(&j.feedback);
    c->enableFeedback(true);
    // The second argument turns off collisions between the two linked bodies.
    world_->addConstraint(c.get(), true);
    j.constraint = std::move(c);
    // SyncJoint compares these with the records' serials to notice a change; -1 stands for no
    // second body.
    j.aSerial = j.a->serial;
    j.bSerial = j.b ? j.b->serial : -1;
    ra.activate(true);
    if (j.b) rb.activate(true);
}

// Emulated projection: when the solver leaves the joint further apart than
// the projection limits, the moving body is put back within them.
void PhysicsWorld::ProjectJoint(JointRec& j) {
    auto* cj = dynamic_cast<ConfigurableJoint*>(j.joint);
    if (!cj || cj->projectionMode != JointProjectionMode::PositionAndRotation || !j.constraint) return;
    btRigidBody& ra = *j.a->body;
    btRigidBody* rbp = j.b ? j.b->body.get() : nullptr;
    // Kinematic bodies are not moved. A is corrected when it can be, and B only when A cannot.
    bool aMoves = !j.a->rb->isKinematic();
    bool bMoves = j.b && !j.b->rb->isKinematic();
    if (!aMoves && !bMoves) return;
    btTransform la = Frame(-j.a->com, Quaternion::identity) * j.frameA;
    btTransform lb = j.b ? Frame(-j.b->com, Quaternion::identity) * j.frameB : j.frameB;
    btTransform fa = ra.getWorldTransform() * la;
    btTransform fb = rbp ? rbp->getWorldTransform() * lb : lb;

    // Position error along the locked axes, in B's joint frame.
    btVector3 err = fb.getBasis().transpose() * (fa.getOrigin() - fb.getOrigin());
    ConfigurableJointMotion lm[3] = {cj->xMotion(), cj->yMotion(), cj->zMotion()};
    for (int i = 0; i < 3; ++i)
        if (lm[i] != ConfigurableJointMotion::Locked) err[i] = 0;
    float dist = err.length();
    float maxDist = std::max(0.0f, cj->projectionDistance);
    btVector3 shift(0, 0, 0);
    // Only the excess is taken away: at distance 0.5 with a limit of 0.1 the factor is 0.8, the
    // shift 0.4, and 0.1 remains. dist is above a limit of at least zero here, so the division is
    // sound.
    if (dist > maxDist) shift = fb.getBasis() * (err * ((dist - maxDist) / dist));

    // Rotation is corrected only with all three angular axes locked; otherwise part of the angle
    // may be allowed motion.
    bool angLocked = cj->angularXMotion() == ConfigurableJointMotion::Locked &&
                     cj->angularYMotion() == ConfigurableJointMotion::Locked &&
                     cj->angularZMotion() == ConfigurableJointMotion::Locked;
    btQuaternion qa = fa.getRotation(), qb = fb.getRotation();
    float angle = qa.angleShortestPath(qb) * Mathf::Rad2Deg;
    float maxAngle = std::max(0.0f, cj->projectionAngle);
    bool turn = angLocked && angle > maxAngle;
    if (shift.length2() == 0 && !turn) return;

    if (aMoves) {
        btTransform target = fa;
        target.setOrigin(fa.getOrigin() - shift);
        // Starts at B's rotation and goes part of the way to A's: at 20 degrees apart with a limit
        // of 5 the fraction is 0.25, which leaves 5.
        if (turn) target.setRotation(qb.slerp(qa, maxAngle / angle));
        // fa was the body's pose times la, so the inverse of la turns the wanted joint frame back
        // into a body pose.
        btTransform pose = target * la.inverse();
        ra.setWorldTransform(pose);
        // Bullet interpolates from this second transform, which would otherwise still hold the old
        // pose. Velocities are left unchanged.
        ra.setInterpolationWorldTransform(pose);
    } else {
        btTransform target = fb;
        // The error points from B to A, so B moves along the shift where A moves against it.
        target.setOrigin(fb.getOrigin() + shift);
        if (turn) target.setRotation(qa.slerp(qb, maxAngle / angle));
        btTransform pose = target * lb.inverse();
        rbp->setWorldTransform(pose);
        rbp->setInterpolationWorldTransform(pose);
    }
}

} // namespace engine::detail
