// The penguin meets an enemy: the hit test (a stomp, a touch under the star, a hit taken by the
// shields, or an unprotected hit), the change into the demon and then the skeleton, and how the
// killer marks the penguin's body.
#pragma once

namespace glacimo {

class Entity;
class objDeadEntity;
class objEnemy;
class objPlayer;

// Once per frame for every enemy the penguin touches, after the frame's motion.
void penguin_touches_enemy(objPlayer& penguin, objEnemy& enemy);

// The star's protection: during the star and for one second after it has run out.
bool protection_open(const objPlayer& penguin);

// A fatal hit turned into a change of form: the normal penguin becomes the demon (leaving its
// old body burning), the demon the skeleton. The camera follows the penguin for two seconds.
void transform(objPlayer& penguin);

// The picture set of the penguin's current form (normal, demon or skeleton).
void wear_form_pictures(objPlayer& penguin);

}  // namespace glacimo
