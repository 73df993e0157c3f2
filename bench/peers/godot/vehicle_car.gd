# An AI car of the vehicle level: a 1.2 t VehicleBody on four raycast wheels (Godot's Bullet
# vehicle), driven at half throttle up to its top speed as carcrash's CarController drives its
# raycast vehicle; the first time its body meets another car's, it has crashed: its engine dies,
# its brakes hold, and its crash reaction's effects come on.
extends VehicleBody

const MAX_ACCELERATION = 8.0
const MAX_SPEED = 10.0
const THROTTLE = 0.5

var throttle = THROTTLE
var crashes = 0

func _ready():
	contact_monitor = true
	contacts_reported = 4
	connect("body_entered", self, "_on_body_entered")

func _physics_process(_delta):
	var speed = linear_velocity.dot(global_transform.basis.z)
	# Shared by the two driven wheels, as carcrash's rear drive.
	engine_force = throttle * MAX_ACCELERATION * mass / 2 if abs(speed) < MAX_SPEED else 0.0

func _on_body_entered(other):
	if crashes > 0 or not other is VehicleBody:
		return
	crashes = 1
	throttle = 0.0
	brake = 200.0
	for part in ["Fire", "Smoke", "HazardLights"]:
		get_node(part).visible = true
	$Fire.emitting = true
	$Smoke.emitting = true
	$EngineSound.stop()
	$ExplosionSound.play()
	$BurningSound.play()
