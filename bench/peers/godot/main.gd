# Builds the workload named by --workload=dispatch|triggers|level|vehicles, runs --frames=N frames
# after a few warm-up frames, prints one line of figures and quits:
#   peer-result workload=NAME frames=N mean_us=... median_us=... worst_us=... events=... crashes=...
# (events: the trigger enters and exits the cars counted over the timed frames, so a run that
# detected nothing shows, and the same traffic can be checked to give the same counts; crashes:
# the cars of the vehicle level that crashed by the end)
# A frame's time is the time between two calls of this node's _process: the whole main-loop
# iteration (physics steps, every node's process, the server's idle work).
extends Node

const WARM_UP = 10
const CAR_EXTENTS = Vector3(0.9, 0.7, 2.2)

var workload = ""
var frames = 600
var times = []
var last = 0
var seen = 0
var events_before = 0

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--workload="):
			workload = arg.substr(11)
		elif arg.begins_with("--frames="):
			frames = int(arg.substr(9))
	match workload:
		"dispatch":
			build_dispatch()
		"triggers":
			build_triggers()
		"level":
			build_level()
		"vehicles":
			build_vehicle_level()
		_:
			printerr("main.gd: unknown workload '%s' (dispatch, triggers, level or vehicles)" % workload)
			get_tree().quit(2)
			return
	# The levels are timed from their first frame, as carcrash's is.
	seen = WARM_UP if workload == "level" or workload == "vehicles" else 0

func _process(_delta):
	var now = OS.get_ticks_usec()
	if seen == WARM_UP:
		events_before = sum_of("events")
	if seen > WARM_UP:
		times.append(now - last)
	last = now
	seen += 1
	if times.size() == frames:
		report()
		get_tree().quit()

func report():
	var total = 0
	for t in times:
		total += t
	var sorted = times.duplicate()
	sorted.sort()
	print("peer-result workload=%s frames=%d mean_us=%f median_us=%f worst_us=%f events=%d crashes=%d" % [
		workload, frames, float(total) / frames, sorted[frames / 2], sorted[frames - 1],
		sum_of("events") - events_before, sum_of("crashes")])

# The sum of a counter over the children that keep one (trigger events, crashes).
func sum_of(counter):
	var sum = 0
	for child in get_children():
		if counter in child:
			sum += child.get(counter)
	return sum

func build_dispatch():
	var ticker = load("res://ticker.gd")
	for i in range(10000):
		var node = Node.new()
		node.set_script(ticker)
		add_child(node)

func box(extents, centre):
	var shape = CollisionShape.new()
	shape.shape = BoxShape.new()
	shape.shape.extents = extents
	shape.translation = centre
	return shape

func build_triggers():
	# 1,000 cars in lanes of 20, as in the carcrash trigger workload.
	var lane_car = load("res://lane_car.gd")
	for i in range(1000):
		var car = Area.new()
		car.set_script(lane_car)
		var place = i % 20
		car.speed = 5.0 + (i * 7) % 11
		car.translation = Vector3((i / 20) * 4.0, 0, fmod(place * 10.0 + car.speed * 3.0, 200.0))
		car.add_child(box(CAR_EXTENTS, Vector3(0, 0.7, 0)))
		add_child(car)

# One second of a looping 16-bit clip, shared by every player of the level, so that the audio
# server has the streams of carcrash's sources to mix.
var clip = null

func looping_clip():
	if clip == null:
		clip = AudioStreamSample.new()
		clip.format = AudioStreamSample.FORMAT_16_BITS
		clip.mix_rate = 22050
		var data = PoolByteArray()
		data.resize(2 * 22050)
		clip.data = data
		clip.loop_mode = AudioStreamSample.LOOP_FORWARD
		clip.loop_end = 22050
	return clip

func traffic_car(script, position, yaw):
	var car = Area.new()
	car.set_script(script)
	car.translation = position
	car.rotation_degrees = Vector3(0, yaw, 0)
	car.add_to_group("AI")
	car.add_child(box(CAR_EXTENTS, Vector3(0, 0.7, 0)))
	add_car_parts(car)
	return car

# The parts, effects and sounds of the traffic template that a crash switches on.
func add_car_parts(car):
	for part in ["Body", "Engine", "Driver", "Driver2", "Ragdoll", "Airbag", "HazardLights"]:
		var node = Spatial.new()
		node.name = part
		car.add_child(node)
	# The template's particle systems (rate and lifetime as there), emitting from the crash on.
	for effect in [["EngineSmoke", 5, 3.0], ["Fire", 30, 1.5], ["Smoke", 10, 4.0]]:
		var particles = CPUParticles.new()
		particles.name = effect[0]
		particles.amount = int(effect[1] * effect[2])
		particles.lifetime = effect[2]
		particles.emitting = false
		car.add_child(particles)
	for part in ["Driver2", "Ragdoll", "EngineSmoke", "Fire", "Smoke", "HazardLights"]:
		car.get_node(part).visible = false
	for sound in ["EngineSound", "ExplosionSound", "BurningSound"]:
		var player = AudioStreamPlayer3D.new()
		player.name = sound
		player.stream = looping_clip()
		player.autoplay = sound == "EngineSound"
		car.add_child(player)

func build_level():
	var script = load("res://traffic_car.gd")
	var player = Area.new()
	player.add_to_group("Player")
	player.add_child(box(Vector3(0.9, 0.7, 2.2), Vector3(0, 0.7, 0)))
	add_child(player)
	add_child(traffic_car(script, Vector3(0, 0, 60), 180))
	add_child(traffic_car(script, Vector3(-4, 0, 45), 180))
	for x in [-6.0, -3.0, 3.0, 6.0]:
		for i in range(50):
			add_child(traffic_car(script, Vector3(x, 0, 15 + 6 * i), 0 if x < 0 else 180))
	var finish = Area.new()
	finish.translation = Vector3(0, 0, 110)
	finish.add_child(box(Vector3(8, 3, 1), Vector3(0, 3, 0)))
	add_child(finish)
	var radio = Node.new()
	radio.set_script(load("res://radio.gd"))
	add_child(radio)
	var music = AudioStreamPlayer.new()
	music.stream = looping_clip()
	radio.add_child(music)
	var clip_end = Timer.new()
	clip_end.wait_time = 25
	clip_end.autostart = true
	clip_end.connect("timeout", radio, "next_track")
	radio.add_child(clip_end)
	var ui = CanvasLayer.new()
	add_child(ui)
	var canvas = Control.new()
	ui.add_child(canvas)
	for name in ["SlowMotion", "BackToMenu", "Mute", "NextTrack", "PreviousTrack"]:
		var button = Button.new()
		button.name = name
		canvas.add_child(button)
	canvas.get_node("Mute").connect("pressed", radio, "toggle_mute")
	canvas.get_node("NextTrack").connect("pressed", radio, "next_track")
	var volume = HSlider.new()
	volume.max_value = 1
	volume.value = 0.5
	canvas.add_child(volume)
	var run_end = Panel.new()
	run_end.visible = false
	canvas.add_child(run_end)
	canvas.get_node("Mute").emit_signal("pressed") # the radio un-muted
	music.play()

# A car as carcrash's traffic car is built: a 1.2 t body of one box (1.7 x 0.9 x 4.2 m, 0.4 m
# up), four wheels of 0.35 m on springs of 0.3 m at its corners, the rear pair driven.
func vehicle_car(script, position, yaw):
	var car = VehicleBody.new()
	car.set_script(script)
	car.mass = 1200
	car.translation = position
	car.rotation_degrees = Vector3(0, yaw, 0)
	car.add_child(box(Vector3(0.85, 0.45, 2.1), Vector3(0, 0.85, 0)))
	for corner in [Vector3(-0.8, 0.35, 1.408), Vector3(0.8, 0.35, 1.408),
			Vector3(-0.8, 0.35, -1.408), Vector3(0.8, 0.35, -1.408)]:
		var wheel = VehicleWheel.new()
		wheel.translation = corner + Vector3(0, 0.3, 0)
		wheel.wheel_radius = 0.35
		wheel.wheel_rest_length = 0.3
		wheel.suspension_travel = 0.3
		wheel.suspension_stiffness = 30
		wheel.wheel_friction_slip = 1.2
		wheel.wheel_roll_influence = 0.2
		wheel.use_as_steering = corner.z > 0
		wheel.use_as_traction = corner.z < 0
		car.add_child(wheel)
	add_car_parts(car)
	return car

# The game-like level with every car a vehicle: the player's car standing at the start, the two
# oncoming cars driving at it, 200 traffic cars in four lanes, on a ground plane.
func build_vehicle_level():
	var ground = StaticBody.new()
	var plane = CollisionShape.new()
	plane.shape = PlaneShape.new()
	ground.add_child(plane)
	add_child(ground)
	var script = load("res://vehicle_car.gd")
	var player = vehicle_car(script, Vector3(0, 0, 0), 0)
	player.throttle = 0.0
	add_child(player)
	add_child(vehicle_car(script, Vector3(0, 0, 60), 180))
	add_child(vehicle_car(script, Vector3(-4, 0, 45), 180))
	for x in [-6.0, -3.0, 3.0, 6.0]:
		for i in range(50):
			add_child(vehicle_car(script, Vector3(x, 0, 15 + 6 * i), 0 if x < 0 else 180))
