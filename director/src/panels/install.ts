// Plugs the panels into the desk's frame. Imported before the frame so that the toolbar sees them.
import { deskFeatures } from '../frame/features';
import { AxisOverlay } from './cameras/AxisOverlay';
import { CharacterMenu } from './characterMenu/CharacterMenu';
import { Inspector } from './inspector/Inspector';
import { ModelLibrary } from './models/ModelLibrary';
import { importFromChooser } from './models/modelFiles';
import { NoticeBar } from './notice/NoticeBar';
import { showNotice } from './notice/notices';
import { copySelection, deleteSelection, pasteClipboard } from './objects/objectActions';
import { SceneTree } from './sceneTree/SceneTree';
import './panels.css';
import './scene.css';
import './cameras/cameras.css';
import './timeline/install';

deskFeatures.inspector = Inspector;
deskFeatures.sceneTree = SceneTree;
deskFeatures.characterMenu = CharacterMenu;
deskFeatures.modelLibrary = ModelLibrary;
deskFeatures.importLocalModel = (desk, file) => importFromChooser(desk, [file], true, showNotice);
deskFeatures.copySelection = copySelection;
deskFeatures.pasteClipboard = pasteClipboard;
deskFeatures.deleteSelection = deleteSelection;
deskFeatures.viewportOverlays = [...(deskFeatures.viewportOverlays ?? []), NoticeBar, AxisOverlay];
