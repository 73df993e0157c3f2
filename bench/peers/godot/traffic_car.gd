# An AI car of the game-like level: constant throttle with acceleration, drag and top speed
# (like carcrash's CarController), a trigger volume, an engine sound, and a crash reaction
# when the player's car enters it: engine off, driver swapped, fire, smoke and hazard lights on.
extends Area

const MAX_ACCELERATION = 8.0
const MAX_SPEED = 10.0
const DRAG = 1.5
const THROTTLE = 0.5

var speed = 0.0
var engine_alive = true
var crashed = false

func _ready():
	connect("area_entered", self, "_on_area_entered")

func _physics_process(delta):
	if engine_alive:
		speed += THROTTLE * MAX_ACCELERATION * delta
	speed = max(speed - DRAG * delta, 0.0)
	speed = min(speed, MAX_SPEED)
	translate(Vector3(0, 0, speed * delta))

func _on_area_entered(other):
	if crashed or not other.is_in_group("Player"):
		return
	crashed = true
	engine_alive = false
	$Driver.visible = false
	$Driver2.visible = true
	$Fire.visible = true
	$Fire.emitting = true
	$Smoke.visible = true
	$Smoke.emitting = true
	$HazardLights.visible = true
	$EngineSound.stop()
	$ExplosionSound.play()
	$BurningSound.play()
	print("isAI: True")
